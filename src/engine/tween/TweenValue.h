#pragma once
// Internal: how each tweenable type packs into the four float lanes a tween interpolates.
#include "engine/core/Math.h"

namespace engine::detail {

// Four floats in one SSE register: tweens compute all lanes at once and hand them on in a
// register, whatever the value's size.
typedef float TweenLanes __attribute__((vector_size(16)));

template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static constexpr int kSize = 1;
    static void Pack(float v, float* out) { out[0] = v; }
    static float Unpack(TweenLanes v) { return v[0]; }
};

template <>
struct TweenValue<Vector2> {
    static constexpr int kSize = 2;
    static void Pack(Vector2 v, float* out) { out[0] = v.x, out[1] = v.y; }
    static Vector2 Unpack(TweenLanes v) { return {v[0], v[1]}; }
};

template <>
struct TweenValue<Vector3> {
    static constexpr int kSize = 3;
    static void Pack(Vector3 v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
    static Vector3 Unpack(TweenLanes v) { return {v[0], v[1], v[2]}; }
};

template <>
struct TweenValue<Color> {
    static constexpr int kSize = 4;
    static void Pack(Color v, float* out) {
        out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
    }
    static Color Unpack(TweenLanes v) { return {v[0], v[1], v[2], v[3]}; }
};

}  // namespace engine::detail
