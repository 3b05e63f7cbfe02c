#pragma once
// Internal: the type-erased writer of a tweened value. A plain function pointer over inline
// storage, so writing a value each frame is one indirect call and small setters never allocate.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenValue.h"

namespace engine::detail {

class TweenSetter {
public:
    TweenSetter() = default;
    ~TweenSetter() { Reset(); }
    TweenSetter(const TweenSetter&) = delete;
    TweenSetter& operator=(const TweenSetter&) = delete;

    // Stores `fn`, a callable taking a T; larger callables go to the heap once, here.
    template <class T, class F>
    void Emplace(F&& fn) {
        using Fn = std::decay_t<F>;
        Reset();
        if constexpr (sizeof(Fn) <= kInline && alignof(Fn) <= alignof(void*)) {
            new (buffer_) Fn(std::forward<F>(fn));
            call_ = [](void* p, TweenLanes v) { (*static_cast<Fn*>(p))(TweenValue<T>::Unpack(v)); };
            destroy_ = [](void* p) { static_cast<Fn*>(p)->~Fn(); };
        } else {
            *reinterpret_cast<Fn**>(buffer_) = new Fn(std::forward<F>(fn));
            call_ = [](void* p, TweenLanes v) {
                (**static_cast<Fn**>(p))(TweenValue<T>::Unpack(v));
            };
            destroy_ = [](void* p) { delete *static_cast<Fn**>(p); };
        }
    }

    // Writes the value packed in `v`; does nothing when empty.
    void operator()(TweenLanes v) {
        if (call_) call_(buffer_, v);
    }
    // The same for a setter known to be set (value tweens always have one): the per-frame path.
    void Call(TweenLanes v) { call_(buffer_, v); }

    void Reset() {
        if (destroy_) destroy_(buffer_);
        call_ = nullptr;
        destroy_ = nullptr;
    }

private:
    // Room for a lambda holding two pointers, which is what almost every setter captures.
    static constexpr std::size_t kInline = 16;
    void (*call_)(void*, TweenLanes) = nullptr;
    alignas(void*) unsigned char buffer_[kInline];
    void (*destroy_)(void*) = nullptr;
};

}  // namespace engine::detail
