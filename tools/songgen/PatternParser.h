#pragma once
// Reads the text format of assets/songs/*.song (see assets/songs/README.md).
#include <stdexcept>
#include <string>

#include "SongDefinition.h"

namespace songgen {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PatternParser {
public:
    // Parses a whole pattern file; throws ParseError naming the line on a fault.
    static SongDefinition Parse(const std::string& text, const std::string& fileName);
    // Reads and parses a file; throws ParseError when it cannot be read.
    static SongDefinition ParseFile(const std::string& path);
};

}  // namespace songgen
