#pragma once
// Installs a link opener that records the addresses it is asked to open instead of starting a
// browser; the real opener comes back when the recorder goes.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

namespace testsupport {

class RecordedUrls {
public:
    RecordedUrls() {
        auto record = urls_;
        platform::UrlOpener::SetShared(
            std::make_shared<platform::UrlOpener>([record](const std::vector<std::string>& argv) {
                record->push_back(argv.back());
                return true;
            }));
    }
    ~RecordedUrls() { platform::UrlOpener::SetShared(std::make_shared<platform::UrlOpener>()); }
    RecordedUrls(const RecordedUrls&) = delete;
    RecordedUrls& operator=(const RecordedUrls&) = delete;

    // The addresses opened so far, in order.
    const std::vector<std::string>& operator*() const { return *urls_; }
    const std::vector<std::string>* operator->() const { return urls_.get(); }

private:
    std::shared_ptr<std::vector<std::string>> urls_ = std::make_shared<std::vector<std::string>>();
};

}  // namespace testsupport
