#pragma once
// Internal: lets the factories build handles and reach a handle's slot.
#include <cstdint>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenPool.h"

namespace engine {

struct TweenAccess {
    static Tween Handle(uint32_t index) {
        return Tween(index, detail::TweenPool::Instance().Hot(index).generation);
    }
    static uint32_t Index(const Tween& t) { return t.index_; }
    // The slot behind `t`, or nullptr once it was killed.
    static detail::TweenHot* Live(const Tween& t) {
        return detail::TweenPool::Instance().Live(t.index_, t.generation_);
    }
    static detail::TweenCold& Cold(const Tween& t) {
        return detail::TweenPool::Instance().Cold(t.index_);
    }
};

}  // namespace engine
