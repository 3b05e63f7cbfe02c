/*
 * Recognises vector art by the path's last four characters, ignoring case and never opening the
 * file.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool Sprite::IsVector() const {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

}  // namespace engine
