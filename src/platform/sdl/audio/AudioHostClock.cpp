#include "platform/sdl/audio/AudioHostClock.h"

#include <SDL.h>

#include <atomic>

#include "engine/core/Time.h"

namespace platform {
namespace {
std::atomic<double> gOffset{0.0};  // wall - host
std::atomic<bool> gHostSyncs{false};
}  // namespace

double AudioHostClock::Wall() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void AudioHostClock::Sync(double wall, double unscaled) {
    gHostSyncs.store(true, std::memory_order_relaxed);
    gOffset.store(wall - unscaled, std::memory_order_relaxed);
}

void AudioHostClock::SyncToFrame() {
    if (gHostSyncs.load(std::memory_order_relaxed)) return;
    gOffset.store(Wall() - engine::Time::UnscaledSeconds(), std::memory_order_relaxed);
}

double AudioHostClock::Now() {
    return Wall() - gOffset.load(std::memory_order_relaxed);
}

}  // namespace platform
