#pragma once
// The real host's clock: frame deltas from the wall clock (a stall longer than kMaxDelta counts as
// kMaxDelta, so the game never jumps), and input times mapped from the wall clock onto the game's
// unscaled clock. Between stalls the two clocks differ by a constant, so an input keeps its exact
// distance from the frames around it, read before the frame began or during it. Input from within
// a skipped stall is kept inside the frame that followed it.
#include <algorithm>

namespace platform::sdl {

class FrameClock {
public:
    static constexpr double kMaxDelta = 0.1;

    // Starts at wall time `wall` with unscaled time 0.
    explicit FrameClock(double wall) : frameWall_(wall) {}

    // A new frame at wall time `wall`: returns its delta, and from now on Stamp maps onto it.
    double BeginFrame(double wall) {
        double delta = std::clamp(wall - frameWall_, 0.0, kMaxDelta);
        stalled_ = delta < wall - frameWall_;
        previousUnscaled_ = frameUnscaled_;
        frameUnscaled_ += delta;
        frameWall_ = wall;
        return delta;
    }
    // The unscaled time of an event that happened at wall time `wall`.
    double Stamp(double wall) const {
        double t = frameUnscaled_ - (frameWall_ - wall);
        if (stalled_ && wall < frameWall_) t = std::clamp(t, previousUnscaled_, frameUnscaled_);
        return t;
    }
    double FrameUnscaled() const { return frameUnscaled_; }
    double FrameWall() const { return frameWall_; }

private:
    double frameWall_;
    double frameUnscaled_ = 0, previousUnscaled_ = 0;
    bool stalled_ = false;
};

}  // namespace platform::sdl
