#pragma once
// Raw bytes as the file service reads and writes them (the same type the game's service client
// calls Bytes).
#include <cstdint>
#include <vector>

namespace platform {

using FileBytes = std::vector<std::uint8_t>;

}  // namespace platform
