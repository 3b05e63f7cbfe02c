/*
 * Forwards to the locale and model readers, keeping the language from the first call so later
 * environment changes go unnoticed.
 */
#include "platform/services/SystemInfo.h"

#include "platform/services/DeviceModel.h"
#include "platform/services/LocaleLanguage.h"

namespace platform {

SystemLanguage SystemInfo::Language() {
    static const SystemLanguage language = LocaleLanguage::FromEnvironment();
    return language;
}

const std::string& SystemInfo::DeviceModelName() { return DeviceModel::Get(); }

}  // namespace platform
