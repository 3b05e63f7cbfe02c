#pragma once
// Plays a chart by itself: the timestamped inputs a player would make. With hit rate 1 every
// note is played; with hit rate h in [0, 1) each note is played with probability h (drawn from
// the seed) and the rest are left to be missed. With no spread every input is exactly on time;
// a spread of s seconds moves each press and release by a normally distributed offset with
// standard deviation s (also drawn from the seed), so Great, Good and Bad appear like a person's.
#include <cstdint>
#include <vector>

#include "rhythm/Chart.h"
#include "rhythm/LaneInputEvent.h"

namespace rhythm {

class Autoplayer {
public:
    // All inputs for `chart`, in time order. The same arguments give the same inputs. A lane is
    // never pressed again before its last press was released, whatever the spread.
    static std::vector<LaneInputEvent> Plan(const Chart& chart, double hitRate = 1.0,
                                            uint64_t seed = 1, double spreadSeconds = 0);

    // How long a tap is held down, seconds.
    static constexpr double kTapHold = 0.05;
};

}  // namespace rhythm
