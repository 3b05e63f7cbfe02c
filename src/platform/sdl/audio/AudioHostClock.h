#pragma once
// Host time for the audio thread. The SDL host times frames by the wall clock but its unscaled
// time skips the excess of long stalls, so host time = wall time - an offset that changes only
// at a frame start. With the offset, the audio thread stamps its reports, and the clock answers
// queries, on the same base as Time::UnscaledSeconds and input timestamps.
namespace platform {

class AudioHostClock {
public:
    // The wall clock: the monotonic clock in seconds, as the SDL host reads it.
    static double Wall();
    // Host side, at each frame start, for an exact offset: unscaled time `unscaled` began at wall
    // time `wall`. Once called, SyncToFrame leaves the offset to the host.
    static void Sync(double wall, double unscaled);
    // Host side, when it stops syncing (its run ended): SyncToFrame takes the offset over again,
    // so a later host in the same process that does not sync starts from its own frames.
    static void Unsync();
    // Main thread, early in a frame: takes the offset from the wall clock now and the frame's
    // unscaled time (off by the few microseconds since the frame began). SdlAudio::Start hooks it
    // into the frame loop so a host need not call Sync.
    static void SyncToFrame();
    // Any thread: host time now.
    static double Now();
};

}  // namespace platform
