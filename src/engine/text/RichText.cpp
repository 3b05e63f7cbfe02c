/*
 * Turns marked-up UTF-8 into runs of characters that share a style. The parser decodes the text
 * first, then walks it once: a recognised tag changes the stack of open styles and yields no
 * character, while everything else is appended under the style in force. A span that is not a
 * valid tag stays in the text as written, so malformed markup shows up instead of vanishing. Sizes
 * are kept as specifications and become numbers only when resolved against a base size.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through intact.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view StripQuotes(std::string_view v) {
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseNumber(std::string_view s) {
    // An empty string must be refused here: strtof would consume nothing, and the end check below
    // would then accept it as 0.
    if (s.empty() || s.size() > 32) return std::nullopt;
    // strtof needs a terminated string, which a string_view does not promise.
    std::string buf(s);
    char* end = nullptr;
    float v = std::strtof(buf.c_str(), &end);
    // The whole text must be consumed, so "12abc" fails, as do "inf", "nan" and values too large
    // for a float.
    if (end != buf.c_str() + buf.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<SizeSpec> ParseSize(std::string_view v) {
    v = StripQuotes(v);
    if (v.empty()) return std::nullopt;
    SizeSpec spec;
    // The percent sign is tested before the leading sign, so "+50%" means 50 percent and not a
    // relative change.
    if (v.back() == '%') {
        spec.mode = SizeSpec::Mode::Percent;
        v.remove_suffix(1);
    } else if (v.front() == '+' || v.front() == '-') {
        // The sign stays in the text for ParseNumber: "-4" becomes a relative value of -4.
        spec.mode = SizeSpec::Mode::Relative;
    } else {
        spec.mode = SizeSpec::Mode::Absolute;
    }
    if (v.size() >= 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    auto n = ParseNumber(v);
    if (!n) return std::nullopt;
    spec.value = *n;
    return spec;
}

// The open tags while parsing; each kind nests on its own.
struct StyleStack {
    std::vector<Color> colors;
    std::vector<SizeSpec> sizes;
    int bold = 0, italic = 0;

    // Only the innermost colour and size count; they do not combine. Inside two nested size=50%
    // tags the result is 50 percent of the base, not 25.
    TextStyle Current() const {
        TextStyle s;
        if (!colors.empty()) {
            s.hasColor = true;
            s.color = colors.back();
        }
        if (!sizes.empty()) s.size = sizes.back();
        FontStyle f = FontStyle::Normal;
        if (bold > 0) f = f | FontStyle::Bold;
        if (italic > 0) f = f | FontStyle::Italic;
        s.fontStyle = f;
        return s;
    }

    // Applies the tag body (between < and >); false when it is not a tag this parser knows.
    bool Apply(std::string_view body) {
        std::string_view name = body, value;
        if (auto eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
        }
        std::string key = Lower(name);
        bool hasValue = body.find('=') != std::string_view::npos;
        if (key == "b" && !hasValue) return ++bold, true;
        // A closing tag with nothing open is still consumed, so it does not appear in the text,
        // and the counter never drops below zero.
        if (key == "/b" && !hasValue) return bold > 0 ? (--bold, true) : true;
        if (key == "i" && !hasValue) return ++italic, true;
        if (key == "/i" && !hasValue) return italic > 0 ? (--italic, true) : true;
        if (key == "/color" && !hasValue) {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        if (key == "/size" && !hasValue) {
            if (!sizes.empty()) sizes.pop_back();
            return true;
        }
        if (key == "color" && hasValue) {
            Color c;
            // A bad value returns before anything is pushed, so the stack is unchanged when the
            // caller keeps the tag as text.
            if (!ParseTagColor(StripQuotes(value), c)) return false;
            colors.push_back(c);
            return true;
        }
        if (key == "size" && hasValue) {
            auto s = ParseSize(value);
            if (!s) return false;
            sizes.push_back(*s);
            return true;
        }
        return false;
    }
};

void Append(RichText& out, const TextStyle& style, char32_t cp) {
    // Starts a new run only when the style differs from the last run's, so "a<b></b>c" yields the
    // single run "ac".
    if (out.runs.empty() || !(out.runs.back().style == style)) out.runs.push_back({{}, style});
    out.runs.back().text.push_back(cp);
    ++out.characterCount;
}

constexpr size_t kMaxTagLength = 64;  // longer "<...>" spans are text, not tags

}  // namespace

float SizeSpec::Resolve(float base) const {
    float size = base;
    switch (mode) {
        case Mode::Inherit:
            size = base;
            break;
        case Mode::Absolute:
            size = value;
            break;
        case Mode::Percent:
            size = base * value / 100.0f;
            break;
        case Mode::Relative:
            size = base + value;
            break;
    }
    // A relative size can fall below zero: base 20 with -30 gives -10, which is raised to 0.
    return std::max(0.0f, size);
}

std::u32string RichText::PlainText() const {
    std::u32string out;
    for (const auto& run : runs) out += run.text;
    return out;
}

bool ParseTagColor(std::string_view spec, Color& out) {
    if (!spec.empty() && spec.front() == '#') {
        std::string_view hex = spec.substr(1);
        size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        // Preset to 255 so that the 3 and 6 digit forms, which carry no alpha, come out opaque.
        int channels[4] = {255, 255, 255, 255};
        bool shortForm = n <= 4;
        size_t count = shortForm ? n : n / 2;
        for (size_t c = 0; c < count; ++c) {
            if (shortForm) {
                int d = HexDigit(static_cast<unsigned char>(hex[c]));
                if (d < 0) return false;
                // Multiplying by 17 repeats the digit: 8 becomes 136, the same as hex 88, so
                // "#f80" equals "#ff8800".
                channels[c] = d * 17;
            } else {
                int hi = HexDigit(static_cast<unsigned char>(hex[2 * c]));
                int lo = HexDigit(static_cast<unsigned char>(hex[2 * c + 1]));
                if (hi < 0 || lo < 0) return false;
                channels[c] = hi * 16 + lo;
            }
        }
        out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f,
               channels[3] / 255.0f};
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"red", {1, 0, 0}},           {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},          {"white", {1, 1, 1}},
        {"black", {0, 0, 0}},         {"yellow", {1, 0.92f, 0.016f}},
        {"orange", {1, 0.5f, 0}},     {"purple", {0.63f, 0.13f, 0.94f}},
        {"cyan", {0, 1, 1}},          {"magenta", {1, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
    };
    std::string key = Lower(spec);
    for (const auto& named : kNames)
        if (key == named.name) {
            out = named.color;
            return true;
        }
    return false;
}

RichText ParseRichText(std::string_view utf8, bool parseTags) {
    std::u32string text = DecodeUtf8(utf8);
    RichText out;
    StyleStack stack;
    TextStyle style = stack.Current();
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = text[i];
        if (parseTags && c == U'<') {
            size_t close = text.find(U'>', i + 1);
            // The length is counted in code points between the brackets, and an empty "<>" is
            // text.
            if (close != std::u32string::npos && close - i - 1 <= kMaxTagLength && close > i + 1) {
                std::string body =
                    EncodeUtf8(std::u32string_view(text).substr(i + 1, close - i - 1));
                if (stack.Apply(body)) {
                    style = stack.Current();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the "<" itself is appended after a failed match, and the scan resumes right behind
        // it. In "<3 <b>x" the first span "3 <b" is no tag, yet the "<b>" inside it is still
        // found.
        Append(out, style, c);
        ++i;
    }
    return out;
}

}  // namespace engine
