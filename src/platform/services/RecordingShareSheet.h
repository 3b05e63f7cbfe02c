#pragma once
// A share sheet for tests: remembers every share, does nothing else.
#include <vector>

#include "platform/services/ShareSheet.h"

namespace platform {

class RecordingShareSheet : public ShareSheet {
public:
    void Share(const ShareContent& content) override { shares.push_back(content); }

    // Every share so far, oldest first.
    std::vector<ShareContent> shares;
};

}  // namespace platform
