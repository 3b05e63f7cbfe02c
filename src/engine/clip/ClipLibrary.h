#pragma once
// Where clip players get their clips by name. The engine reads no files: the platform installs a
// loader (the clip files in assets/clips), tests may install their own. Loaded clips are shared by
// every player of the same name; a clip that failed to load is tried again on the next request.
#include <functional>
#include <memory>
#include <string>

#include "engine/clip/ClipData.h"

namespace engine {

class ClipLibrary {
public:
    // Returns the clip, or nullptr after writing a log line that says why.
    using Loader = std::function<std::shared_ptr<const ClipData>(const std::string& clipName)>;

    // Installs the loader (nullptr removes it) and forgets every clip loaded so far.
    static void SetLoader(Loader loader);
    // The clip called `clipName`, loaded on first use; nullptr when it cannot be had.
    static std::shared_ptr<const ClipData> Get(const std::string& clipName);
    // Forgets the loaded clips (the next Get loads again).
    static void Clear();
};

}  // namespace engine
