/*
 * Combines a processor check, kept from the first call, with a switch read afresh each time.
 */
#include "platform/sdl/WideLoops.h"

namespace platform::sdl {
namespace {
bool gAllowed = true;
}  // namespace

bool WideLoopsUsable() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool has = __builtin_cpu_supports("avx2");
    // Allowing the loops cannot override a processor without AVX2.
    return has && gAllowed;
#else
    return false;
#endif
}

void AllowWideLoops(bool allowed) {
    gAllowed = allowed;
}

}  // namespace platform::sdl
