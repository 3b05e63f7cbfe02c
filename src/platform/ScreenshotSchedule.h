#pragma once
// The screenshots a run was asked for (--screenshot T:FILE), each written after the first frame
// that reaches its time, in time order. Both hosts, window and headless, take them through it, so
// "due" and "not taken" mean the same in both. Main thread only.
#include <optional>
#include <vector>

#include "platform/HostOptions.h"

namespace platform {

class ScreenshotSchedule {
public:
    explicit ScreenshotSchedule(std::vector<ScreenshotAt> shots);

    // Writes every screenshot due by `now` (unscaled game seconds) that is not written yet.
    void TakeDue(double now);
    // At the end of the run: each screenshot still waiting is logged as not taken, and fails.
    void Finish();
    // Whether a screenshot could not be written or was never taken.
    bool Failed() const { return failed_; }
    // The time of the last screenshot, if any.
    std::optional<double> LastTime() const;

private:
    std::vector<ScreenshotAt> shots_;
    size_t next_ = 0;
    bool failed_ = false;
};

}  // namespace platform
