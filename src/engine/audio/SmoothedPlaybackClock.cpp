#include "engine/audio/SmoothedPlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr size_t WINDOW_MAX = 512;          // reports in a fit (about 2.7 s of 256-frame buffers)
constexpr double WINDOW_SPAN = 3.0;         // seconds of reports in a fit at most
constexpr size_t RATE_FIT_MIN = 16;         // fewer reports: trust the nominal rate
constexpr double RATE_FIT_SPAN = 0.2;       // shorter windows: trust the nominal rate
constexpr double RATE_TOLERANCE = 0.01;     // a fitted rate further off than 1 % is noise
constexpr double SLEW_SECONDS = 0.1;        // the output reaches a new fit over this long
constexpr double RESYNC_SECONDS = 0.02;     // a report this far off the fit means a discontinuity
constexpr double MAX_EXTRAPOLATION = 0.1;   // past the newest report the clock stops after this
constexpr double CAP_SLACK = 0.01;          // so the stop limit never bites on jitter
constexpr size_t SEGMENT_HISTORY = 64;
}  // namespace

SmoothedPlaybackClock::SmoothedPlaybackClock(NowFunction now, double nominalRate)
    : now_(std::move(now)), nominalRate_(nominalRate), fitRate_(nominalRate) {
    window_.reserve(WINDOW_MAX + REPORTS);
}

void SmoothedPlaybackClock::OnDeviceProgress(double hostTime, int64_t frames) {
    // A sequence lock per entry: the reader keeps an entry only if its sequence number read the
    // same before and after, so a half-written report is never used.
    uint64_t index = written_.load(std::memory_order_relaxed);
    Report& r = reports_[index % REPORTS];
    r.seq.store(0, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    r.time.store(hostTime, std::memory_order_relaxed);
    r.frames.store(frames, std::memory_order_relaxed);
    r.seq.store(index + 1, std::memory_order_release);
    written_.store(index + 1, std::memory_order_release);
}

bool SmoothedPlaybackClock::DrainReports() {
    uint64_t written = written_.load(std::memory_order_acquire);
    if (written == read_) return false;
    // A main thread that stalled for seconds lost the oldest reports; the newest ones suffice.
    if (written - read_ > REPORTS - 16) read_ = written - (REPORTS - 16);
    for (; read_ < written; ++read_) {
        const Report& r = reports_[read_ % REPORTS];
        uint64_t before = r.seq.load(std::memory_order_acquire);
        Sample s{r.time.load(std::memory_order_relaxed), r.frames.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if (before != read_ + 1 || r.seq.load(std::memory_order_relaxed) != before) continue;
        if (hasFit_) {
            double predicted = fitFrames_ + fitRate_ * (s.time - fitTime_);
            // The device restarted, or underran and lost time: the old reports describe another line.
            if (std::fabs(static_cast<double>(s.frames) - predicted) > RESYNC_SECONDS * fitRate_)
                window_.clear();
        }
        window_.push_back(s);
    }
    size_t drop = window_.size() > WINDOW_MAX ? window_.size() - WINDOW_MAX : 0;
    while (drop < window_.size() && window_.back().time - window_[drop].time > WINDOW_SPAN) ++drop;
    window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(drop));
    return !window_.empty();
}

void SmoothedPlaybackClock::Fit() {
    // Offsets from the newest report keep the sums small and exact in doubles.
    const Sample& ref = window_.back();
    const double n = static_cast<double>(window_.size());
    double meanT = 0, meanF = 0;
    for (const Sample& s : window_) {
        meanT += s.time - ref.time;
        meanF += static_cast<double>(s.frames - ref.frames);
    }
    meanT /= n;
    meanF /= n;
    double rate = nominalRate_;
    if (window_.size() >= RATE_FIT_MIN && ref.time - window_.front().time >= RATE_FIT_SPAN) {
        double sxx = 0, sxy = 0;
        for (const Sample& s : window_) {
            double dt = s.time - ref.time - meanT;
            sxx += dt * dt;
            sxy += dt * (static_cast<double>(s.frames - ref.frames) - meanF);
        }
        if (sxx > 0)
            rate = std::clamp(sxy / sxx, nominalRate_ * (1 - RATE_TOLERANCE),
                              nominalRate_ * (1 + RATE_TOLERANCE));
    }
    fitTime_ = ref.time + meanT;
    fitFrames_ = static_cast<double>(ref.frames) + meanF;
    fitRate_ = rate;
    hasFit_ = true;
}

void SmoothedPlaybackClock::StartSegment(double at, double value) {
    auto target = [&](double t) { return fitFrames_ + fitRate_ * (t - fitTime_); };
    Segment seg;
    double error = target(at) - value;
    if (segments_.empty() || error > RESYNC_SECONDS * fitRate_) {
        // First fit, or the device is far ahead of us (a stall ended): a forward step is allowed.
        value = std::max(value, target(at));
        seg = {at, value, fitRate_, at, value, fitRate_};
    } else {
        double catchUp = (target(at + SLEW_SECONDS) - value) / SLEW_SECONDS;
        catchUp = std::clamp(catchUp, 0.0, 2 * fitRate_);
        seg = {at, value, catchUp, at + SLEW_SECONDS, value + catchUp * SLEW_SECONDS, fitRate_};
    }
    segments_.push_back(seg);
    if (segments_.size() > SEGMENT_HISTORY) segments_.erase(segments_.begin());
}

const SmoothedPlaybackClock::Segment* SmoothedPlaybackClock::SegmentAt(double t) const {
    for (auto it = segments_.rbegin(); it != segments_.rend(); ++it)
        if (it->start <= t) return &*it;
    return nullptr;
}

double SmoothedPlaybackClock::FramesAtNoFloor(double t) const {
    const Segment* seg = SegmentAt(t);
    const Segment& first = segments_.front();
    double value = seg ? seg->At(t) : first.value + first.rate * (t - first.start);
    // When the device stops reporting (paused, lost) the clock stops too instead of running on.
    const Sample& last = window_.back();
    double cap = static_cast<double>(last.frames) +
                 fitRate_ * (std::min(t - last.time, MAX_EXTRAPOLATION) + CAP_SLACK);
    value = std::min(value, cap);
    // A device that resumed behind us moves the limit under the output: hold, never step back.
    if (seg) value = std::max(value, seg->value);
    return value;
}

double SmoothedPlaybackClock::FramesAt(double hostTime) {
    if (written_.load(std::memory_order_acquire) != read_) {
        double at = now_();
        // Where the output stands at `at` before the new reports move anything: the new curve
        // starts exactly there.
        double value = 0;
        if (!segments_.empty()) {
            at = std::max(at, segments_.back().start);
            value = FramesAtNoFloor(at);
            if (queried_ && lastQueryTime_ <= at) value = std::max(value, lastQueryValue_);
        }
        if (DrainReports()) {
            Fit();
            StartSegment(at, value);
        }
    }
    if (segments_.empty()) return 0;
    double value = FramesAtNoFloor(hostTime);
    if (queried_ && hostTime >= lastQueryTime_) value = std::max(value, lastQueryValue_);
    if (!queried_ || hostTime >= lastQueryTime_) {
        lastQueryTime_ = hostTime;
        lastQueryValue_ = value;
        queried_ = true;
    }
    return value;
}

}  // namespace engine
