#pragma once
// Raw bytes as the service client and the file cache pass them around.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Nembra {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a text (UTF-8 in, UTF-8 out: no conversion, no byte-order mark).
inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}
inline std::string ToText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace Nembra
