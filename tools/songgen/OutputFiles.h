#pragma once
// Writes the two products of a song: its WAV file and its chart.
#include <cstdint>
#include <string>
#include <vector>

#include "ChartBuilder.h"
#include "SongDefinition.h"

namespace songgen {

class OutputFiles {
public:
    // 48 kHz 16-bit stereo PCM WAV from interleaved samples; throws std::runtime_error on I/O
    // failure.
    static void WriteWav(const std::string& path, const std::vector<int16_t>& interleaved);
    // The chart as JSON (times in samples at 48 kHz); throws std::runtime_error on I/O failure.
    static void WriteChart(const std::string& path, const SongDefinition& song, const Chart& chart,
                           const std::string& audioFile);

private:
    // Writes to a temporary file first, so a reader never sees half a file.
    static void WriteAtomically(const std::string& path, const std::string& bytes);
};

}  // namespace songgen
