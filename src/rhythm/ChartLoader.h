#pragma once
// Reads the chart files that tools/songgen writes (JSON, times in samples).
#include <stdexcept>
#include <string>

#include "rhythm/Chart.h"

namespace rhythm {

struct ChartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ChartLoader {
public:
    // Parses chart text; throws ChartError saying what is wrong (and which note).
    static Chart Parse(const std::string& text, const std::string& name = "chart");
    // Reads and parses a chart file; throws ChartError when it is missing or bad.
    static Chart Load(const std::string& path);
};

}  // namespace rhythm
