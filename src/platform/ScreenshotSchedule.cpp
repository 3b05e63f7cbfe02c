/*
 * Walks a time-sorted list with one index that only moves forward, so each screenshot is tried or
 * reported once.
 */
#include "platform/ScreenshotSchedule.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/ScreenCapture.h"

namespace platform {

ScreenshotSchedule::ScreenshotSchedule(std::vector<ScreenshotAt> shots) : shots_(std::move(shots)) {
    // Stable, so shots with equal times keep the order they were given in.
    std::stable_sort(
        shots_.begin(), shots_.end(),
        [](const ScreenshotAt& a, const ScreenshotAt& b) { return a.atSeconds < b.atSeconds; });
}

void ScreenshotSchedule::TakeDue(double now) {
    // A frame that lands a hair before the time (floating-point steps) still takes it.
    while (next_ < shots_.size() && shots_[next_].atSeconds <= now + 1e-9) {
        // A failed write is remembered but not retried. One frame can take several: at 1.02 s it
        // writes shots due at 1.0 and 1.01.
        if (!ScreenCapture::CaptureToFile(shots_[next_].file)) failed_ = true;
        ++next_;
    }
}

void ScreenshotSchedule::Finish() {
    for (; next_ < shots_.size(); ++next_) {
        engine::Log::Write("screenshot: " + shots_[next_].file + " not taken, the run ended first");
        failed_ = true;
    }
}

std::optional<double> ScreenshotSchedule::LastTime() const {
    if (shots_.empty()) return std::nullopt;
    return shots_.back().atSeconds;
}

}  // namespace platform
