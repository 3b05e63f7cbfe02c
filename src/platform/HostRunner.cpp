#include "platform/HostOptions.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/SdlHost.h"

namespace platform {

int RunHost(const HostOptions& options) {
    if (options.headless) return headless::HeadlessRunner(options).Run();
    return sdl::SdlHost(options).Run();
}

}  // namespace platform
