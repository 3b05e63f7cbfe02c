#pragma once
// Inputs the fuzzers found, kept under tests/fixtures/fuzz/<harness>/ so every reader's fix
// stays tested in the ordinary run (scripts/fuzz also seeds its corpora from them).
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testing_support {

inline std::string FuzzFinding(const std::string& harness, const std::string& file) {
    std::ifstream in(
        std::string(LUMIVALE_ASSET_DIR) + "/../tests/fixtures/fuzz/" + harness + "/" + file,
        std::ios::binary);
    if (!in) throw std::runtime_error("missing fuzz finding " + harness + "/" + file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
