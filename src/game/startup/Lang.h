#pragma once
// The game's three languages. The enumerator's name is the language name used by the localisation
// table, the listeners of LangManager and the house-ad requests.
#include <cstdint>
#include <string>

enum class Lang : int32_t { Japanese = 0, English = 1, TraditionalChinese = 2 };

// "Japanese", "English" or "TraditionalChinese".
std::string LangName(Lang lang);
