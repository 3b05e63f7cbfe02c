#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex gMutex;
bool gCapturing = false;
bool gEcho = true;
std::vector<std::string> gLines;
}  // namespace

void Log::Write(std::string_view line) {
    std::lock_guard lock(gMutex);
    if (gEcho) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (gCapturing) gLines.emplace_back(line);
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
