#pragma once
// What the game asks of the system: its language and the machine's model.
#include <string>

#include "platform/services/SystemLanguage.h"

namespace platform {

class SystemInfo {
public:
    // The system language from the locale variables, read once (Unknown when none is set).
    static SystemLanguage Language();
    // The DMI product name, or "Linux PC"; read once.
    static const std::string& DeviceModelName();
};

}  // namespace platform
