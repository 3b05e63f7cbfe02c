#pragma once
// Announces a language change to listeners, in the order they were added. Listeners are kept for
// the life of the process; one added while the event is raised hears the next change.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/startup/Lang.h"

class ChangeLanguageEvent {
public:
    using Listener = std::function<void(Lang, const std::string&)>;
    void add(Listener listener) { event_.AddListener(std::move(listener)); }
    void Invoke(Lang lang, const std::string& name) { event_.Invoke(lang, name); }
    size_t Count() const { return event_.ListenerCount(); }

private:
    engine::Event<Lang, const std::string&> event_;
};
