#include "platform/sdl/ServerTimeMapper.h"

#include <algorithm>

namespace platform::sdl {

double ServerTimeMapper::Unwrap(uint32_t serverMs) {
    // The server clock wraps every 49.7 days; steps between events are far shorter than that.
    if (started_) unwrappedMs_ += static_cast<int32_t>(serverMs - lastMs_);
    started_ = true;
    lastMs_ = serverMs;
    return static_cast<double>(unwrappedMs_) * 1e-3;
}

double ServerTimeMapper::Offset() const {
    double lowest = buckets_.empty() ? 0 : buckets_.front().lowest;
    for (const Bucket& b : buckets_) lowest = std::min(lowest, b.lowest);
    return lowest;
}

double ServerTimeMapper::Take(uint32_t serverMs, double received) {
    const double server = Unwrap(serverMs);
    const double delivery = received - server;
    if (!buckets_.empty() && delivery - Offset() > kResetSeconds) buckets_.clear();
    // Old buckets leave the window, but the newest one stays however old, so the offset survives
    // a pause in input.
    while (buckets_.size() > 1 && received - buckets_.front().start > kWindowSeconds)
        buckets_.pop_front();
    if (buckets_.empty() || received - buckets_.back().start >= kBucketSeconds)
        buckets_.push_back({received, delivery});
    else
        buckets_.back().lowest = std::min(buckets_.back().lowest, delivery);
    return server;
}

double ServerTimeMapper::Map(uint32_t serverMs, double received) {
    const double server = Take(serverMs, received);
    const double early = server + Offset();
    const double late = std::min(early + 1e-3, received);
    return late >= early ? (early + late) / 2 : received;
}

}  // namespace platform::sdl
