#pragma once
// The moment of each input event on the host's wall clock. Where the display server stamps its
// events (X11: every key, button and motion event carries the server's time, which SDL passes on
// in a window-manager message just before the event it becomes), that time is mapped onto the
// wall clock, so an event read late (during a frame's update or present) still gets the moment it
// happened. Where none comes, the event gets the moment it was read, and the log says so once.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/sdl/ServerTimeMapper.h"

namespace platform::sdl {

class InputStamper {
public:
    // `videoDriver` names the window system in the log line.
    explicit InputStamper(std::string videoDriver = "") : driver_(std::move(videoDriver)) {}

    // A window-system message carried an input event the server stamped `serverMs`.
    void OnServerTime(uint32_t serverMs) { pending_ = serverMs; }
    // Any other window-system message: no time for what follows.
    void OnOtherMessage() { pending_.reset(); }
    // The answer to a probe of the server's clock, stamped `serverMs`, received at wall time
    // `received`: it sharpens the mapping and times nothing.
    void OnClockProbe(uint32_t serverMs, double received) {
        pending_.reset();
        mapper_.Observe(serverMs, received);
    }
    // Wall time of the input event received at wall time `received` (the one the last message
    // was about, if any).
    double Stamp(double received);

private:
    ServerTimeMapper mapper_;
    std::optional<uint32_t> pending_;
    std::string driver_;
    bool sawServerTime_ = false, said_ = false;
};

}  // namespace platform::sdl
