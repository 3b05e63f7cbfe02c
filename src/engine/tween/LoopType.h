#pragma once
// How a tween with several loops starts each new loop.
#include <cstdint>

namespace engine {

enum class LoopType : uint8_t {
    Restart,      // jump back to the start values and play forward again
    Yoyo,         // play backward on every second loop (there and back)
    Incremental,  // start each loop where the previous one ended (tweens only; sequences restart)
};

}  // namespace engine
