/*
 * Turns a language into its enumerator's name; a value outside the enum becomes its decimal
 * number.
 */
#include "game/startup/Lang.h"

std::string LangName(Lang lang) {
    switch (lang) {
        case Lang::Japanese:
            return "Japanese";
        case Lang::English:
            return "English";
        case Lang::TraditionalChinese:
            return "TraditionalChinese";
    }
    return std::to_string(static_cast<int32_t>(lang));
}
