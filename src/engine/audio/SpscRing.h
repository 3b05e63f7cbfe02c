#pragma once
// A fixed-size single-producer single-consumer queue: no lock, no allocation after construction.
// One thread pushes, one other thread pops; that is the whole contract.
#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace engine {

template <class T, size_t CAPACITY>
class SpscRing {
    static_assert((CAPACITY & (CAPACITY - 1)) == 0, "capacity must be a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "items are copied by value");

public:
    // Producer: appends `item`; false when the queue is full (the item is not taken).
    bool Push(const T& item) {
        size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == CAPACITY) return false;
        items_[head & (CAPACITY - 1)] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Consumer: takes the oldest item into `out`; false when empty.
    bool Pop(T& out) {
        size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = items_[tail & (CAPACITY - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Either side: items waiting (a snapshot).
    size_t Size() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }
    // Only while neither side runs.
    void Clear() { tail_.store(head_.load()); }

private:
    std::array<T, CAPACITY> items_{};
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace engine
