#pragma once
// Header names compare without regard to case, as HTTP defines them.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <string_view>

namespace platform {

struct CaseInsensitiveLess {
    using is_transparent = void;
    // Whether two names are the same header.
    static bool Equal(std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    }
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return std::tolower(static_cast<unsigned char>(x)) <
                                                       std::tolower(static_cast<unsigned char>(y));
                                            });
    }
};

// Header name to value; a name set twice keeps the later value.
using HeaderMap = std::map<std::string, std::string, CaseInsensitiveLess>;

}  // namespace platform
