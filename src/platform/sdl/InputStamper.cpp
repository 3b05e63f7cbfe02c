/*
 * Gives an input event the mapped server time waiting for it, or else the time it was read.
 */
#include "platform/sdl/InputStamper.h"

#include "engine/core/Log.h"

namespace platform::sdl {

double InputStamper::Stamp(double received) {
    if (pending_) {
        const double at = mapper_.Map(*pending_, received);
        // Used up here, so one message's time cannot stamp a second event.
        pending_.reset();
        sawServerTime_ = true;
        return at;
    }
    if (!sawServerTime_ && !said_) {
        said_ = true;
        engine::Log::Write("input: the window system (" +
                           (driver_.empty() ? std::string("?") : driver_) +
                           ") gives no event times; input is timed when it is read");
    }
    return received;
}

}  // namespace platform::sdl
