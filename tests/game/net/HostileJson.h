#pragma once
// Generated documents a hostile server might send (deep, wide), and the error a reader raises
// for one: small code in place of stored megabyte files.
#include <cstddef>
#include <optional>
#include <string>

namespace hostilejson {

// `depth` lists nested in one another: "[[[]]]" for 3.
inline std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A table of `count` members: {"p0":1,"p1":1,...}.
inline std::string WideTable(std::size_t count) {
    std::string s = "{";
    for (std::size_t i = 0; i < count; ++i) s += (i ? ",\"p" : "\"p") + std::to_string(i) + "\":1";
    return s + "}";
}

// The message of the E that `read` raises, or none when it reads the document.
template <class E, class F>
std::optional<std::string> ErrorOf(F read) {
    try {
        read();
        return std::nullopt;
    } catch (const E& e) {
        return std::string(e.what());
    }
}

}  // namespace hostilejson
