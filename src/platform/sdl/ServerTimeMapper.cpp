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

// How fast (receive - server) changes, from a least-squares line through the minima of the full
// buckets (the newest has seen too few deliveries); 0 until they span a few buckets.
double ServerTimeMapper::Drift() const {
    const size_t full = buckets_.size() - 1;
    if (buckets_.size() < 4 ||
        buckets_[full - 1].lowestAt - buckets_.front().lowestAt < 2 * kBucketSeconds)
        return 0;
    double meanT = 0, meanD = 0;
    for (size_t i = 0; i < full; ++i) meanT += buckets_[i].lowestAt, meanD += buckets_[i].lowest;
    meanT /= static_cast<double>(full);
    meanD /= static_cast<double>(full);
    double sxx = 0, sxy = 0;
    for (size_t i = 0; i < full; ++i) {
        sxx += (buckets_[i].lowestAt - meanT) * (buckets_[i].lowestAt - meanT);
        sxy += (buckets_[i].lowestAt - meanT) * (buckets_[i].lowest - meanD);
    }
    return sxx > 0 ? std::clamp(sxy / sxx, -kMaxDrift, kMaxDrift) : 0;
}

double ServerTimeMapper::Offset(double at) const {
    if (buckets_.empty()) return 0;
    const double drift = Drift();
    double lowest = buckets_.front().lowest + drift * (at - buckets_.front().lowestAt);
    for (const Bucket& b : buckets_)
        lowest = std::min(lowest, b.lowest + drift * (at - b.lowestAt));
    return lowest;
}

double ServerTimeMapper::Map(uint32_t serverMs, double received) {
    const double server = Unwrap(serverMs);
    const double delivery = received - server;
    if (!buckets_.empty() && delivery - Offset(received) > kResetSeconds) buckets_.clear();
    // Old buckets leave the window, but the newest one stays however old, so the offset survives
    // a pause in input.
    while (buckets_.size() > 1 && received - buckets_.front().start > kWindowSeconds)
        buckets_.pop_front();
    if (buckets_.empty() || received - buckets_.back().start >= kBucketSeconds)
        buckets_.push_back({received, delivery, received});
    else if (delivery < buckets_.back().lowest)
        buckets_.back().lowest = delivery, buckets_.back().lowestAt = received;
    const double early = server + Offset(received);
    const double late = std::min(early + 1e-3, received);
    return late >= early ? (early + late) / 2 : received;
}

}  // namespace platform::sdl
