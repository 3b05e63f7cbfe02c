#pragma once
// The engine's seedable random numbers. One process-wide generator, main thread only.
#include <cstdint>

namespace engine {

class Random {
public:
    // Reseeds the generator; the same seed gives the same sequence.
    static void InitState(uint64_t seed);
    // Uniform float in [0, 1).
    static float Value();
    // Uniform float in [min, max).
    static float Range(float min, float max);
    // Uniform int in [min, max); returns min when max <= min.
    static int Range(int min, int max);
};

}  // namespace engine
