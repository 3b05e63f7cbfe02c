#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(0x4C756D69u);
    return gen;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Gen().seed(seed);
}

float Random::Value() {
    // 24 random bits give every float in [0, 1) with a 2^-24 step and never 1.0.
    return static_cast<float>(Gen()() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(dist(Gen()));
}

}  // namespace engine
