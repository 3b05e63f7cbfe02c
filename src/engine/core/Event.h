#pragma once
// A list of listeners: a button's click, a trigger entry, a note hit, a song finished.
// Listeners may add or remove listeners while the event is being raised.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener; returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    // Removes the listener with that id; unknown ids are ignored.
    void RemoveListener(int id) {
        for (auto& entry : listeners_)
            if (entry.id == id) entry.listener = nullptr;
        dirty_ = true;
    }
    void RemoveAllListeners() {
        for (auto& entry : listeners_) entry.listener = nullptr;
        dirty_ = true;
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& entry : listeners_) n += entry.listener ? 1 : 0;
        return n;
    }

    // Calls every listener in the order they were added. Listeners added during the call are
    // called from the next Invoke on.
    void Invoke(Args... args) {
        const size_t count = listeners_.size();
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            if (!listeners_[i].listener) continue;
            Listener call = listeners_[i].listener;  // survives its own removal
            call(args...);
        }
        if (--depth_ == 0 && dirty_) {
            std::erase_if(listeners_, [](const Entry& e) { return !e.listener; });
            dirty_ = false;
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
