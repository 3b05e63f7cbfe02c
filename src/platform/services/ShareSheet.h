#pragma once
// Hands a text and attached files to whatever the system offers for sharing.
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct ShareContent {
    std::string text;
    std::vector<std::string> files;  // paths of attached files
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Shares `content`; the sheet tells the player its own outcome, nothing comes back.
    virtual void Share(const ShareContent& content) = 0;

    // The sheet game code uses (the desktop one unless a host or test installs another).
    static ShareSheet& Shared();
    static void SetShared(std::shared_ptr<ShareSheet> sheet);
};

}  // namespace platform
