#pragma once
// Announces a language change to listeners, in the order they were added. Listeners are kept for
// the life of the process.
#include <functional>
#include <string>
#include <vector>

#include "game/startup/Lang.h"

class ChangeLanguageEvent {
public:
    using Listener = std::function<void(Lang, const std::string&)>;
    void add(Listener listener) { listeners_.push_back(std::move(listener)); }
    void Invoke(Lang lang, const std::string& name) const {
        // A copy: a listener may add another listener while we call them.
        auto listeners = listeners_;
        for (auto& l : listeners) l(lang, name);
    }
    size_t Count() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};
