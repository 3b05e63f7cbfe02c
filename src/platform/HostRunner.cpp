/*
 * Picks the headless or the window host and blocks until its run ends.
 */
#include "platform/HostOptions.h"
#include "platform/headless/OffscreenHost.h"
#include "platform/sdl/SdlHost.h"

namespace platform {

int RunHost(const HostOptions& options) {
    if (options.headless) return headless::OffscreenHost(options).Run();
    return sdl::SdlHost(options).Run();
}

}  // namespace platform
