#pragma once
// A debug label for checking the language choice on a device: on start it shows the localisation
// table's current language and the system language, "Japanese Japanese" for example.
#include <functional>

#include "engine/core/Component.h"
#include "platform/services/SystemLanguage.h"

class DebugText : public engine::Component {
public:
    // Where the system language comes from; the locale unless a test sets another.
    std::function<platform::SystemLanguage()> systemLanguage;

protected:
    void Start() override;
};
