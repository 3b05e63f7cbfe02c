#pragma once
// The real host's clock: frame deltas from the wall clock (a stall longer than kMaxDelta counts as
// kMaxDelta, so the game never jumps), and input times mapped from the wall clock onto the game's
// unscaled clock. Input taken before a frame gets its own moment, kept within that frame's span.
namespace platform::sdl {

class FrameClock {
public:
    static constexpr double kMaxDelta = 0.1;

    // Starts at wall time `wall` with unscaled time 0.
    explicit FrameClock(double wall) : frameWall_(wall) {}

    // A new frame at wall time `wall`: returns its delta, and from now on Stamp maps onto it.
    double BeginFrame(double wall) {
        double delta = wall - frameWall_;
        if (delta < 0) delta = 0;
        if (delta > kMaxDelta) delta = kMaxDelta;
        previousUnscaled_ = frameUnscaled_;
        frameUnscaled_ += delta;
        frameWall_ = wall;
        return delta;
    }
    // The unscaled time of an event taken at wall time `wall` before the current frame began.
    double Stamp(double wall) const {
        double t = frameUnscaled_ - (frameWall_ - wall);
        if (t < previousUnscaled_) t = previousUnscaled_;
        if (t > frameUnscaled_) t = frameUnscaled_;
        return t;
    }
    double FrameUnscaled() const { return frameUnscaled_; }

private:
    double frameWall_;
    double frameUnscaled_ = 0, previousUnscaled_ = 0;
};

}  // namespace platform::sdl
