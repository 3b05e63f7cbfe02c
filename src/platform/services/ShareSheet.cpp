/*
 * Holds the process-wide share sheet and creates the desktop one when first needed.
 */
#include "platform/services/ShareSheet.h"

#include "platform/services/DesktopShareSheet.h"

namespace platform {
namespace {
std::shared_ptr<ShareSheet> gShared;
}

ShareSheet& ShareSheet::Shared() {
    if (!gShared) gShared = std::make_shared<DesktopShareSheet>();
    return *gShared;
}

// Passing null makes the next Shared() create a desktop sheet again.
void ShareSheet::SetShared(std::shared_ptr<ShareSheet> sheet) {
    gShared = std::move(sheet);
}

}  // namespace platform
