#pragma once
// Display-server event times onto the host's wall clock. The server stamps each input event in
// milliseconds of its own clock; the host sees the event some time later. A delivery delay is
// never negative, so the smallest (receive time - server time) seen is the offset between the two
// clocks. The minimum runs over the last 40 seconds of deliveries only (kept per bucket of four),
// so the offset follows two clocks drifting apart (another machine's crystal runs its own rate;
// a drift of r costs up to r x 40 s while the offset catches up; the host's own clocks do not
// drift). An event then happened somewhere
// in its server millisecond and no later than it was received: the middle of what is left of that
// millisecond is its time. The offset also takes deliveries that time no event (answers to
// probes of the server's clock), so it is found while the host is too busy to read input promptly
// and before the first input arrives.
#include <cstdint>
#include <deque>

namespace platform::sdl {

class ServerTimeMapper {
public:
    static constexpr double kWindowSeconds = 40;  // deliveries the offset is the minimum of
    static constexpr double kBucketSeconds = 4;   // the minimum is kept per bucket of this long
    // A delivery this much later than the offset says: the server's clock restarted.
    static constexpr double kResetSeconds = 5;

    // Wall time (seconds) of an event the server stamped `serverMs` (wrapping 32-bit milliseconds)
    // and the host received at wall time `received`; never later than `received`.
    double Map(uint32_t serverMs, double received);
    // Takes a delivery the server stamped `serverMs` and the host received at `received` into the
    // offset only.
    void Observe(uint32_t serverMs, double received) { Take(serverMs, received); }
    // wall - server seconds, the lower envelope (0 before the first event).
    double Offset() const;

private:
    struct Bucket {
        double start, lowest;
    };
    double Unwrap(uint32_t serverMs);
    // Takes the delivery into the offset; returns the server time in seconds.
    double Take(uint32_t serverMs, double received);

    bool started_ = false;
    uint32_t lastMs_ = 0;
    int64_t unwrappedMs_ = 0;
    std::deque<Bucket> buckets_;  // oldest first
};

}  // namespace platform::sdl
