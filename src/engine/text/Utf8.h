#pragma once
// UTF-8 to codepoints and back. Labels keep their text as UTF-8 and lay it out by codepoint.
#include <string>
#include <string_view>

namespace engine {

// Decodes UTF-8; malformed or truncated sequences become U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view utf8);
// Encodes codepoints as UTF-8; values beyond U+10FFFF or surrogates become U+FFFD.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
