#include "platform/sdl/audio/AlsaErrorLog.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace platform {
namespace {

// The shape of ALSA's snd_lib_error_handler_t.
using Handler = void (*)(const char* file, int line, const char* function, int err,
                         const char* format, ...);
using SetHandler = int (*)(Handler);

void ToDebugLog(const char* file, int line, const char* function, int err, const char* format,
                ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    engine::Log::Debug(std::string("audio: ALSA ") + (file ? file : "?") + ":" +
                       std::to_string(line) + " " + (function ? function : "?") + ": " + text);
    (void)err;
}

}  // namespace

void AlsaErrorLog::Install() {
    static const bool installed = [] {
        // Kept open for the life of the process: SDL opens the same library, so the hook holds for
        // it.
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!library) return false;
        auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
        return set && set(&ToDebugLog) == 0;
    }();
    (void)installed;
}

}  // namespace platform
