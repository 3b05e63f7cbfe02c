/*
 * Strips the instance suffix from a font material name, searching again from the start after each
 * removal until none is left.
 */
#include "game/cast/ExtColor.h"

std::string ExtLabel::getFontMaterialName(const engine::TextLabel& self) {
    static const std::string kSuffix = " (Instance)";
    std::string name = self.FontMaterialName();
    for (size_t p; (p = name.find(kSuffix)) != std::string::npos;) name.erase(p, kSuffix.size());
    return name;
}
