#pragma once
// A list of listeners that a control calls (a button's click, a trigger entry). Listeners may add
// or remove listeners while they are being called; added ones are called from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener; returns an id for RemoveListener.
    int AddListener(Listener listener) {
        entries_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    // Removes the listener with that id; unknown ids are ignored.
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.listener = nullptr;
        dirty_ = true;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.listener = nullptr;
        dirty_ = true;
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.listener ? 1 : 0;
        return n;
    }
    // Calls every listener in the order they were added.
    void Invoke(Args... args) {
        const size_t count = entries_.size();
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].listener) continue;
            Listener call = entries_[i].listener;  // survives its own removal
            call(args...);
        }
        if (--depth_ == 0 && dirty_) {
            std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
            dirty_ = false;
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
