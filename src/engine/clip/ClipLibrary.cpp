/*
 * Caches clips by name in one process-wide state, calling the installed loader only for names not
 * held yet.
 */
#include "engine/clip/ClipLibrary.h"

#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct State {
    ClipLibrary::Loader loader;
    std::unordered_map<std::string, std::shared_ptr<const ClipData>> loaded;
};
// Allocated once and never freed, so it stays usable while other statics are destroyed at exit.
State& Current() {
    static auto& s = *new State;
    return s;
}
}  // namespace

void ClipLibrary::SetLoader(Loader loader) {
    Current().loader = std::move(loader);
    Current().loaded.clear();
}

std::shared_ptr<const ClipData> ClipLibrary::Get(const std::string& clipName) {
    State& s = Current();
    if (auto it = s.loaded.find(clipName); it != s.loaded.end()) return it->second;
    if (!s.loader) {
        Log::Write("clip: no clip loader installed, cannot load \"" + clipName + "\"");
        return nullptr;
    }
    auto clip = s.loader(clipName);
    // Only successes are stored, which is what makes a failed name load again.
    if (clip) s.loaded.emplace(clipName, clip);
    return clip;
}

void ClipLibrary::Clear() {
    Current().loaded.clear();
}

}  // namespace engine
