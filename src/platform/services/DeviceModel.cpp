/*
 * Reads the first line of each known DMI file in turn, cleans it and drops vendor placeholders;
 * the first name left wins, else FALLBACK. Get() runs this search once and keeps the answer for
 * the life of the process.
 */
#include "platform/services/DeviceModel.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace platform {
namespace {

// Firmware that was never filled in by the vendor says one of these.
constexpr std::array<std::string_view, 6> PLACEHOLDERS = {
    "to be filled by o.e.m.", "system product name", "default string",
    "not applicable",         "not specified",       "none",
};

std::string Clean(std::string raw) {
    // Anything below a space (CR, LF, tab...) or DEL would corrupt the header it is sent in.
    std::replace_if(
        raw.begin(), raw.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, ' ');
    size_t first = raw.find_first_not_of(' ');
    // A line of nothing but blanks becomes empty, which Read() treats like a missing file.
    if (first == std::string::npos) return {};
    size_t last = raw.find_last_not_of(' ');
    return raw.substr(first, last - first + 1);
}

bool IsPlaceholder(const std::string& name) {
    // Lowercased because PLACEHOLDERS is compared by exact, lowercase match.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(PLACEHOLDERS.begin(), PLACEHOLDERS.end(), lower) != PLACEHOLDERS.end();
}

std::string ReadName(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::string line;
    std::getline(in, line);
    // Caps what goes into the header at 256 bytes, however long the line is.
    line.resize(std::min<size_t>(line.size(), 256));
    // Cleaning comes before the placeholder test, so "None" followed by a tab is still recognised.
    line = Clean(line);
    return IsPlaceholder(line) ? std::string() : line;
}
}  // namespace

std::string DeviceModel::Read(const std::string& root) {
    // An empty root becomes "/", and "/tmp/x" becomes "/tmp/x/", so the relative names can simply
    // be appended.
    std::string base = root.empty() || root.back() != '/' ? root + "/" : root;
    for (const char* rel :
         {"sys/class/dmi/id/product_name", "sys/devices/virtual/dmi/id/product_name"})
        if (std::string name = ReadName(base + rel); !name.empty()) return name;
    return FALLBACK;
}

const std::string& DeviceModel::Get() {
    static const std::string model = Read("/");
    return model;
}

}  // namespace platform
