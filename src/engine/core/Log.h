#pragma once
// The debug log: plain lines. Lines go to stderr and to any capture a test opened. Detail that a
// player does not need (every failed request, retries) goes through Debug, which is echoed only
// when asked for (`--verbose`, or LUMIVALE_LOG=debug).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    // Writes one line. Safe from any thread. Control characters (newline, carriage return, ESC...)
    // are written as visible escapes, so text from outside can neither forge a line nor colour the
    // terminal.
    static void Write(std::string_view line);
    // Writes one line of detail: always captured, echoed only when debug output is on.
    static void Debug(std::string_view line);

    // Debug output starts on when LUMIVALE_LOG is "debug"; a flag may turn it on later.
    static void SetDebugEnabled(bool enabled);
    static bool DebugEnabled();

    // `line` with its control characters escaped, as Write prints it.
    static std::string Escape(std::string_view line);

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
