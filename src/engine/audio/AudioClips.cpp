/*
 * Serves clips by path from one process-wide cache. Both loads look there first, then copy the
 * current loader and decode, either on the calling thread or on a worker. Failed decodes are
 * logged and not cached, so the next request for that path tries again.
 */
#include "engine/audio/AudioClips.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/task/BackgroundTask.h"

namespace engine {
namespace {
struct State {
    std::mutex mutex;  // workers read the loader
    std::shared_ptr<const AudioClipLoader> loader;
    std::map<std::string, AudioClipPtr> cache;  // main thread only
};
State& S() {
    // Never destroyed, so a worker still running at exit finds the mutex intact.
    static auto& s = *new State;
    return s;
}

std::shared_ptr<const AudioClipLoader> CurrentLoader() {
    std::lock_guard lock(S().mutex);
    // Returns a copy, so the lock is released before the slow decoding starts.
    return S().loader;
}

AudioClipPtr Decode(const std::shared_ptr<const AudioClipLoader>& loader, const std::string& path) {
    if (!loader) {
        Log::Write("audio: no clip loader installed, cannot load " + path);
        return nullptr;
    }
    std::string error;
    AudioClipPtr clip = loader->Load(path, error);
    if (!clip) Log::Write("audio: cannot load " + path + ": " + error);
    return clip;
}
}  // namespace

void AudioClips::SetLoader(std::shared_ptr<const AudioClipLoader> loader) {
    std::lock_guard lock(S().mutex);
    S().loader = std::move(loader);
}

AudioClipPtr AudioClips::Load(const std::string& path) {
    auto& cache = S().cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    AudioClipPtr clip = Decode(CurrentLoader(), path);
    if (clip) cache[path] = clip;
    return clip;
}

Task<AudioClipPtr> AudioClips::LoadAsync(const std::string& path) {
    // Finds finished clips only: a call made while the same path is still decoding starts its own
    // decode.
    if (auto it = S().cache.find(path); it != S().cache.end())
        return Task<AudioClipPtr>::FromResult(it->second);
    // The loader is captured by value, which keeps it alive for the worker even if SetLoader
    // replaces it meanwhile.
    std::function<AudioClipPtr()> decode = [path, loader = CurrentLoader()] {
        return Decode(loader, path);
    };
    Task<AudioClipPtr> decoding = RunInBackground(std::move(decode));
    // Cached on the main thread, where the cache lives. The task's state is held weakly: its own
    // continuation must not keep it alive.
    std::weak_ptr<detail::TaskState<AudioClipPtr>> state = decoding.StateRef();
    decoding.OnDone([state, path] {
        auto s = state.lock();
        if (s && s->Status() == TaskStatus::Succeeded)
            if (AudioClipPtr clip = s->TakeResult()) S().cache[path] = clip;
    });
    return decoding;
}

void AudioClips::Clear() {
    S().cache.clear();
}

}  // namespace engine
