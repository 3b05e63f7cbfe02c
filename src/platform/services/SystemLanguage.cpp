/*
 * Maps each SystemLanguage value to its enumerator's spelling through a single switch.
 */
#include "platform/services/SystemLanguage.h"

namespace platform {

// The views point at string literals, so they stay valid for the whole run and callers may keep
// them without copying.
std::string_view SystemLanguageName(SystemLanguage language) {
    // There is no default label, which lets compilers warn when a new enumerator has no case here.
    switch (language) {
        case SystemLanguage::Unknown:
            return "Unknown";
        case SystemLanguage::Arabic:
            return "Arabic";
        // LocaleLanguage does not produce this value: it resolves plain "zh" to ChineseSimplified.
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Czech:
            return "Czech";
        case SystemLanguage::Danish:
            return "Danish";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Finnish:
            return "Finnish";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Greek:
            return "Greek";
        // The locale codes "he" and "iw" both arrive here.
        case SystemLanguage::Hebrew:
            return "Hebrew";
        case SystemLanguage::Hindi:
            return "Hindi";
        case SystemLanguage::Hungarian:
            return "Hungarian";
        case SystemLanguage::Indonesian:
            return "Indonesian";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        // One name covers the codes "no", "nb" and "nn", which the locale parser does not tell
        // apart.
        case SystemLanguage::Norwegian:
            return "Norwegian";
        case SystemLanguage::Polish:
            return "Polish";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Romanian:
            return "Romanian";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Swedish:
            return "Swedish";
        case SystemLanguage::Thai:
            return "Thai";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::Ukrainian:
            return "Ukrainian";
        case SystemLanguage::Vietnamese:
            return "Vietnamese";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; without it the
    // function would end with no return value, which is undefined behaviour.
    return "Unknown";
}

}  // namespace platform
