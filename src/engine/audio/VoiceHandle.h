#pragma once
// Names one playback in the mixer. A handle outlives its voice safely: once the voice has ended
// (or its slot went to another sound) every query through the handle reads "not playing".
#include <cstdint>

namespace engine {

struct VoiceHandle {
    int slot = -1;
    uint32_t serial = 0;
    explicit operator bool() const { return slot >= 0; }
    bool operator==(const VoiceHandle&) const = default;
};

}  // namespace engine
