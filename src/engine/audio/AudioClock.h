#pragma once
// Where the device is in its stream of frames, as a function of host time. "Host time" is the
// clock the host runs the frame loop on, in seconds: the virtual clock in the headless host (the
// same values as Time::UnscaledSeconds), the host's monotonic wall clock in the SDL host. Input
// timestamps use the same base, so a tap's time converts straight to a song position.
namespace engine {

class AudioClock {
public:
    virtual ~AudioClock() = default;
    // Host time now.
    virtual double Now() = 0;
    // The device's frame position at host time `hostTime` (fractional, smoothed). Main thread.
    // Over calls with non-decreasing times the result never decreases.
    virtual double FramesAt(double hostTime) = 0;
};

}  // namespace engine
