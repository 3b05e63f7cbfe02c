#pragma once
// Sharing on a desktop, which has no share sheet: the text goes to the clipboard and the folder
// of the first attached file opens in the file manager, so the player can paste the text and
// drag the picture wherever they post. With no window (headless) both are only logged.
#include <functional>
#include <memory>

#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"

namespace platform {

class DesktopShareSheet : public ShareSheet {
public:
    // Puts text on the clipboard; false when there is none (no window).
    using Clipboard = std::function<bool(const std::string& text)>;

    explicit DesktopShareSheet(Clipboard clipboard = SdlClipboard,
                               std::shared_ptr<UrlOpener> opener = nullptr);

    void Share(const ShareContent& content) override;

    // SDL's clipboard, when SDL's video is up.
    static bool SdlClipboard(const std::string& text);

private:
    Clipboard clipboard_;
    std::shared_ptr<UrlOpener> opener_;  // null: UrlOpener::Shared()
};

}  // namespace platform
