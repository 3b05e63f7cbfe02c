#pragma once
// Base of scene objects and components: an instance id and a lifetime token for weak references.
#include <cstdint>
#include <memory>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A process-unique id, stable for the object's life.
    int32_t GetInstanceID() const { return instanceId_; }
    // Expires when the object is deleted; WeakRef watches it.
    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    int32_t instanceId_;
    std::shared_ptr<char> life_;
};

// A reference that reports a destroyed object (null) instead of dangling.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : ptr_(object) {
        if (object) life_ = object->LifeToken();
    }
    WeakRef(T& object) : WeakRef(&object) {}

    // The object, or nullptr once it has been destroyed.
    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& o) const { return Get() == o.Get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace engine
