/*
 * Turns text into escaped single lines and sends them to stderr, to an in-memory capture, or both.
 * Write and Debug meet in Emit, which escapes the line and then consults the shared flags. One
 * mutex guards those flags and the captured lines.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {
std::mutex gMutex;
bool gCapturing = false;
bool gEcho = true;
std::vector<std::string> gLines;

bool DebugFromEnvironment() {
    const char* value = std::getenv("LUMIVALE_LOG");
    return value && std::string_view(value) == "debug";
}
bool gDebug = DebugFromEnvironment();

void Emit(std::string_view line, bool echo) {
    // Escaping needs no shared state, so it stays outside the lock.
    std::string escaped = Log::Escape(line);
    std::lock_guard lock(gMutex);
    if (gEcho && echo) {
        // The newline joins the buffer so one fwrite sends the whole line; it is removed again
        // because captured lines carry none.
        escaped.push_back('\n');
        std::fwrite(escaped.data(), 1, escaped.size(), stderr);
        escaped.pop_back();
    }
    if (gCapturing) gLines.push_back(std::move(escaped));
}
}  // namespace

std::string Log::Escape(std::string_view line) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        // Where char is signed, bytes from 0x80 up would compare as negative and be escaped; the
        // cast lets UTF-8 text through unchanged.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out.push_back(c);
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\x1b':
                out += "\\e";
                break;
            default:
                out += "\\x";
                // High half first: byte 0x07 becomes \x07 and 0x7f becomes \x7f.
                out.push_back(kHex[byte >> 4]);
                out.push_back(kHex[byte & 0xf]);
        }
    }
    return out;
}

void Log::Write(std::string_view line) {
    Emit(line, true);
}

void Log::Debug(std::string_view line) {
    bool echo;
    {
        // The inner scope frees the mutex before Emit locks it again; it is not recursive, so
        // holding it would deadlock.
        std::lock_guard lock(gMutex);
        echo = gDebug;
    }
    Emit(line, echo);
}

void Log::SetDebugEnabled(bool enabled) {
    std::lock_guard lock(gMutex);
    gDebug = enabled;
}

bool Log::DebugEnabled() {
    std::lock_guard lock(gMutex);
    return gDebug;
}

void Log::StartCapture() {
    std::lock_guard lock(gMutex);
    gCapturing = true;
    gLines.clear();
}

void Log::StopCapture() {
    std::lock_guard lock(gMutex);
    gCapturing = false;
    gLines.clear();
}

std::vector<std::string> Log::Captured() {
    std::lock_guard lock(gMutex);
    // Returns a copy, so the caller can read it while other threads keep logging.
    return gLines;
}

bool Log::Contains(std::string_view text) {
    std::lock_guard lock(gMutex);
    for (const auto& l : gLines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(gMutex);
    gEcho = echo;
}

}  // namespace engine
