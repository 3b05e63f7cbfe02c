#pragma once
// The debug log: plain lines, no levels. Lines go to stderr and to any capture a test opened.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    // Writes one line. Safe from any thread.
    static void Write(std::string_view line);

    // Keeps every written line in memory until StopCapture (tests read them).
    static void StartCapture();
    static void StopCapture();
    // The captured lines so far.
    static std::vector<std::string> Captured();
    // True if a captured line contains `text`.
    static bool Contains(std::string_view text);

    // Silences stderr output (benchmarks, noisy tests); capture still works.
    static void SetEcho(bool echo);
};

}  // namespace engine
