#pragma once
// The old name of OffscreenHost, kept only until the branches that still use it have merged.
#include "platform/headless/OffscreenHost.h"

namespace platform::headless {
using HeadlessRunner = OffscreenHost;
}  // namespace platform::headless
