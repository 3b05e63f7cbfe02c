/*
 * Derives host time by subtracting a shared offset from the wall clock. Sync claims the offset for
 * the host and turns SyncToFrame into a no-op until Unsync.
 */
#include "platform/sdl/audio/AudioHostClock.h"

#include <atomic>

#include "engine/core/Time.h"
#include "platform/sdl/FramePacer.h"

namespace platform {
namespace {
std::atomic<double> gOffset{0.0};  // wall - host
std::atomic<bool> gHostSyncs{false};
}  // namespace

double AudioHostClock::Wall() {
    return sdl::FramePacer::Now();
}

void AudioHostClock::Sync(double wall, double unscaled) {
    gHostSyncs.store(true, std::memory_order_relaxed);
    gOffset.store(wall - unscaled, std::memory_order_relaxed);
}

void AudioHostClock::Unsync() {
    gHostSyncs.store(false, std::memory_order_relaxed);
}

void AudioHostClock::SyncToFrame() {
    if (gHostSyncs.load(std::memory_order_relaxed)) return;
    gOffset.store(Wall() - engine::Time::UnscaledSeconds(), std::memory_order_relaxed);
}

double AudioHostClock::Now() {
    // With wall 100.0 and unscaled 40.0 the offset is 60.0, so at wall 100.25 this gives 40.25.
    return Wall() - gOffset.load(std::memory_order_relaxed);
}

}  // namespace platform
