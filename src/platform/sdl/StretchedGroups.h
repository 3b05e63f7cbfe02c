#pragma once
// What the map of flat windows settles along the rows of an unturned picture: the four-pixel
// groups of a row whose samples are all one colour (drawn as that colour, tinted once) or all
// transparent (skipped), and the texels of its blended row the remaining groups read, so that
// neither the row blend nor the sampling is done where the map already knows the answer.
#include <cstdint>
#include <vector>

#include "platform/sdl/AffineBlit.h"
#include "platform/sdl/ColumnTable.h"

namespace platform::sdl {

class StretchedGroups {
public:
    // Whole groups [from, to) of a row, in order: their one premultiplied colour (0: nothing
    // shows), or AffineSource::kMixedBlock where they must be sampled.
    struct Run {
        int from, to;
        uint32_t colour;
    };
    // Four-texel chunks [from, to) of the blended row (counted from the table's first texel).
    struct Chunks {
        int from, to;
    };

    // For the rows whose top texel row lies in cell row `cellRow` of `source`'s map (every group
    // sampled where it has none): the same for all of them, so worked out once for them.
    void Build(const AffineSource& source, const ColumnTable& columns, int cellRow);
    // The rows it holds: none after Forget.
    bool Holds(int cellRow) const { return cellRow_ == cellRow; }
    void Forget() { cellRow_ = kNone; }

    const std::vector<Run>& Runs() const { return runs_; }
    const std::vector<Chunks>& Blended() const { return chunks_; }

private:
    static constexpr int kNone = INT32_MIN;
    void FindFlatRuns(const AffineSource& source, const ColumnTable& columns, int cellRow);
    void AddSampled(const ColumnTable& columns, int from, int to);

    int cellRow_ = kNone;
    std::vector<Run> runs_;
    std::vector<Chunks> chunks_;
    std::vector<Run> flat_;  // the settled runs alone, in pixel order
};

}  // namespace platform::sdl
