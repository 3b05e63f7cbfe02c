#include "engine/task/Scheduler.h"

#include <queue>
#include <vector>

#include "engine/core/Time.h"

namespace engine {
namespace {
// Due times are sums of frame steps; this keeps a wait of exactly N steps from slipping a frame.
constexpr double kEpsilon = 1e-9;

struct Slot {
    uint32_t generation = 1;
    bool active = false;
    int64_t frame = 0;  // frame of registration
    std::coroutine_handle<> handle;
    Scheduler::Resume fn;
    std::function<bool()> poll;
};

struct Timer {
    double due;
    uint64_t order;
    Scheduler::Id id;
    bool operator>(const Timer& o) const { return due != o.due ? due > o.due : order > o.order; }
};
using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;

struct State {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    TimerHeap scaled, unscaled;
    std::vector<Scheduler::Id> nextFrame, polls;
    std::vector<Scheduler::Id> scratch;  // reused by RunList, so waiting costs no allocation
    uint64_t order = 0;
    size_t pending = 0;
};
State& S() {
    static State& s = *new State;
    return s;
}

uint32_t IndexOf(Scheduler::Id id) {
    return static_cast<uint32_t>(id & 0xffffffffu);
}
uint32_t GenerationOf(Scheduler::Id id) {
    return static_cast<uint32_t>(id >> 32);
}

Slot* Find(Scheduler::Id id) {
    auto& s = S();
    uint32_t i = IndexOf(id);
    if (i >= s.slots.size()) return nullptr;
    Slot& slot = s.slots[i];
    return slot.active && slot.generation == GenerationOf(id) ? &slot : nullptr;
}

Scheduler::Id Allocate(std::coroutine_handle<> h, Scheduler::Resume fn) {
    auto& s = S();
    uint32_t i;
    if (!s.freeSlots.empty()) {
        i = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        i = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    Slot& slot = s.slots[i];
    slot.active = true;
    slot.frame = Time::FrameCount();
    slot.handle = h;
    slot.fn = std::move(fn);
    ++s.pending;
    return (static_cast<uint64_t>(slot.generation) << 32) | i;
}

void Release(Slot& slot, uint32_t index) {
    slot.active = false;
    ++slot.generation;
    slot.handle = {};
    slot.fn = nullptr;
    slot.poll = nullptr;
    S().freeSlots.push_back(index);
    --S().pending;
}

// Frees the slot first, then resumes: the resumed code may register new waits in the same slot.
void Fire(Scheduler::Id id) {
    Slot* slot = Find(id);
    if (!slot) return;
    auto h = slot->handle;
    auto fn = std::move(slot->fn);
    Release(*slot, IndexOf(id));
    if (h)
        h.resume();
    else if (fn)
        fn();
}

Scheduler::Id AddTimer(double due, TimeKind kind, std::coroutine_handle<> h, Scheduler::Resume fn) {
    Scheduler::Id id = Allocate(h, std::move(fn));
    auto& s = S();
    (kind == TimeKind::Scaled ? s.scaled : s.unscaled).push({due, s.order++, id});
    return id;
}

void RunTimers(TimerHeap& heap, double now) {
    int64_t frame = Time::FrameCount();
    std::vector<Timer> registeredThisFrame;
    while (!heap.empty() && heap.top().due <= now + kEpsilon) {
        Timer t = heap.top();
        heap.pop();
        Slot* slot = Find(t.id);
        if (!slot) continue;
        if (slot->frame >= frame) {
            registeredThisFrame.push_back(t);
            continue;
        }
        Fire(t.id);
    }
    for (auto& t : registeredThisFrame) heap.push(t);
}

void RunList(std::vector<Scheduler::Id>& list, bool polled) {
    int64_t frame = Time::FrameCount();
    // Resumed code may append; only entries present now are looked at this frame. The swap
    // keeps both vectors' capacity from frame to frame.
    std::vector<Scheduler::Id>& current = S().scratch;
    current.clear();
    current.swap(list);
    for (Scheduler::Id id : current) {
        Slot* slot = Find(id);
        if (!slot) continue;
        if (slot->frame >= frame || (polled && !slot->poll())) {
            list.push_back(id);
            continue;
        }
        Fire(id);
    }
    current.clear();
}
}  // namespace

Scheduler::Id Scheduler::At(double due, TimeKind kind, std::coroutine_handle<> h) {
    return AddTimer(due, kind, h, nullptr);
}
Scheduler::Id Scheduler::At(double due, TimeKind kind, Resume fn) {
    return AddTimer(due, kind, {}, std::move(fn));
}

Scheduler::Id Scheduler::NextFrame(std::coroutine_handle<> h) {
    Id id = Allocate(h, nullptr);
    S().nextFrame.push_back(id);
    return id;
}
Scheduler::Id Scheduler::NextFrame(Resume fn) {
    Id id = Allocate({}, std::move(fn));
    S().nextFrame.push_back(id);
    return id;
}

Scheduler::Id Scheduler::Poll(std::function<bool()> done, std::coroutine_handle<> h) {
    Id id = Allocate(h, nullptr);
    Find(id)->poll = std::move(done);
    S().polls.push_back(id);
    return id;
}
Scheduler::Id Scheduler::Poll(std::function<bool()> done, Resume fn) {
    Id id = Allocate({}, std::move(fn));
    Find(id)->poll = std::move(done);
    S().polls.push_back(id);
    return id;
}

void Scheduler::Cancel(Id id) {
    if (Slot* slot = Find(id)) Release(*slot, IndexOf(id));
}

bool Scheduler::IsPending(Id id) {
    return Find(id) != nullptr;
}

void Scheduler::RunDue() {
    // A paused world's sequences stand still, per-frame and polling ones too: none of them may
    // take a step (or see a key meant for the pause menu) until the world runs again.
    if (Time::WorldPaused()) return;
    auto& s = S();
    RunList(s.nextFrame, false);
    RunTimers(s.scaled, Time::Seconds());
    RunTimers(s.unscaled, Time::WorldUnscaledSeconds());
    RunList(s.polls, true);
}

size_t Scheduler::PendingCount() {
    return S().pending;
}

void Scheduler::Reset() {
    auto& s = S();
    // Generations survive so that stale ids held by awaiters stay harmless.
    for (uint32_t i = 0; i < s.slots.size(); ++i)
        if (s.slots[i].active) Release(s.slots[i], i);
    s.scaled = {};
    s.unscaled = {};
    s.nextFrame.clear();
    s.polls.clear();
}

}  // namespace engine
