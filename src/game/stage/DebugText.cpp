/*
 * On start, writes the localisation table's language and the system language into its label. An
 * injected source wins over the environment, and without a label nothing happens.
 */
#include "game/stage/DebugText.h"

#include <string>

#include "engine/l10n/LocalizationTable.h"
#include "engine/text/TextLabel.h"
#include "platform/services/LocaleLanguage.h"

void DebugText::Start() {
    auto* label = GetComponent<engine::TextLabel>();
    if (!label) return;
    platform::SystemLanguage system =
        systemLanguage ? systemLanguage() : platform::LocaleLanguage::FromEnvironment();
    label->SetText(engine::LocalizationTable::Main().CurrentLanguage() + " " +
                   std::string(platform::SystemLanguageName(system)));
}
