// The one reader of outside JSON: any bytes either give a value within the kind's limits whose
// every text is UTF-8 and whose tables have unique names, or OutsideJsonError.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "game/net/OutsideJson.h"

namespace {
using Nembra::JsonValue;

bool IsUtf8(std::string_view s) {
    static const std::uint32_t kMinOf[] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80         ? 0
                        : (c >> 5) == 6  ? 1
                        : (c >> 4) == 14 ? 2
                        : (c >> 3) == 30 ? 3
                                         : 4;
        if (n == 4 || i + n >= s.size() + (n == 0 ? 1 : 0)) return false;
        std::uint32_t cp = n == 0 ? c : c & (0x3Fu >> n);
        for (std::size_t k = 1; k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if (cp < kMinOf[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// Walks the value without recursion, checking what the reader promises of it.
void Check(const JsonValue& root, const Nembra::OutsideJson::Kind& kind) {
    std::vector<std::pair<const JsonValue*, std::size_t>> todo{{&root, 0}};
    while (!todo.empty()) {
        auto [v, depth] = todo.back();
        todo.pop_back();
        if (v->IsString()) FUZZ_REQUIRE(IsUtf8(v->AsString()));
        if (!v->IsArray() && !v->IsObject()) continue;
        FUZZ_REQUIRE(depth < kind.maxDepth);
        if (v->IsArray()) {
            FUZZ_REQUIRE(v->Items().size() <= kind.maxMembers);
            for (const JsonValue& item : v->Items()) todo.push_back({&item, depth + 1});
            continue;
        }
        FUZZ_REQUIRE(v->Members().size() <= kind.maxMembers);
        std::set<std::string_view> names;
        for (const auto& [name, value] : v->Members()) {
            FUZZ_REQUIRE(IsUtf8(name));
            FUZZ_REQUIRE(names.insert(name).second);
            FUZZ_REQUIRE(v->Find(name) == &value);
            todo.push_back({&value, depth + 1});
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits, so the fuzzer reaches them often.
    static const Nembra::OutsideJson::Kind kind{"fuzzed document", 4096, 8, 16};
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Check(Nembra::OutsideJson::Parse(text, kind), kind);
    } catch (const Nembra::OutsideJsonError&) {
    }
    return 0;
}
