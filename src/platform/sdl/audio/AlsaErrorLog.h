#pragma once
// ALSA prints its own errors to stderr (eight lines when a machine has no sound card) from inside
// SDL's audio start. This routes them into the debug log instead, through the handler hook of the
// ALSA library SDL itself loads; where that library is not present nothing changes.
namespace platform {

class AlsaErrorLog {
public:
    // Idempotent; call before SDL's audio subsystem starts.
    static void Install();
};

}  // namespace platform
