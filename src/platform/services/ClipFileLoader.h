#pragma once
// Reads clip files (assets/clips/<name>.clip.json, the format in assets/clips/README.md) into
// the engine's ClipData. A file that is malformed, names a part it does not list, or a picture
// that is not there is refused with one log line naming the file.
#include <memory>
#include <string>
#include <vector>

#include "engine/clip/ClipData.h"

namespace platform {

class ClipFileLoader {
public:
    // `clipsDir`: the folder holding the clip files (the asset folder's clips/ by default).
    explicit ClipFileLoader(std::string clipsDir = DefaultDir());

    // The clip `clipName`, or nullptr after a log line "clip: cannot load <file>: <why>".
    std::shared_ptr<const engine::ClipData> Load(const std::string& clipName) const;
    // Parses clip file text. `fileName` names the file in the error; pictures are checked to
    // exist under the clips folder. nullptr with `error` set when refused.
    std::shared_ptr<const engine::ClipData> Parse(const std::string& text,
                                                  const std::string& clipName,
                                                  std::string& error) const;
    // The names of every clip file in the folder, sorted.
    std::vector<std::string> ClipNames() const;
    // The file a clip name reads.
    std::string FileOf(const std::string& clipName) const;

    // Makes ClipLibrary read the asset folder's clip files.
    static void Install();
    static std::string DefaultDir();

private:
    std::string clipsDir_;
};

}  // namespace platform
