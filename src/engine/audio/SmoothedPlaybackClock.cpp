#include "engine/audio/SmoothedPlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr size_t WINDOW_MAX = 1000;  // reports in a fit
constexpr double WINDOW_SPAN =
    1.0;  // seconds of reports in a fit at most         // seconds of reports in a fit at most //
          // seconds of reports in a fit at most         // seconds of reports in a fit at most
constexpr size_t RATE_FIT_MIN = 8;      // fewer reports: keep the rate we have
constexpr double RATE_FIT_SPAN = 0.25;  // shorter windows: keep the rate we have
constexpr double RATE_LIMIT = 0.25;     // a fitted rate further off nominal than this is nonsense
constexpr double BURST_FRACTION =
    0.2;  // a callback this soon after the last (in its frames) is a burst
constexpr double EARLY_RESYNC = 0.005;  // a report this far ahead of the line: the device jumped
constexpr double LATE_RESYNC = 0.005;   // reports all this late for LATE_RUN: the device lost time
constexpr double LATE_RUN = 0.3;
constexpr double SLEW_SECONDS = 0.1;   // the output reaches a new fit over this long
constexpr double STEP_SECONDS = 0.05;  // output this far behind the fit steps forward at once
constexpr double MAX_EXTRAPOLATION =
    0.1;  // past the newest report the clock stops after this (or 3 periods)
constexpr double CAP_SLACK = 0.01;  // so the stop limit never bites on jitter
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

double SmoothedPlaybackClock::Lateness(const Sample& s) const {
    return s.time - (fitTime_ + (static_cast<double>(s.frames) - fitFrames_) / fitRate_);
}

void SmoothedPlaybackClock::Accept(const Sample& s) {
    if (hasPrevious_) {
        if (s.frames < previous_.frames) {
            // The device restarted its count: the old reports describe another line.
            window_.clear();
            lateSince_ = -1;
        } else {
            const double step = static_cast<double>(s.frames - previous_.frames) / fitRate_;
            const bool burst = s.time - previous_.time < BURST_FRACTION * step;
            previous_ = s;
            if (burst) return;  // a continuation: the first of the burst said where the device is
        }
    }
    previous_ = s;
    hasPrevious_ = true;
    if (hasFit_ && !window_.empty()) {
        const double late = Lateness(s);
        if (rateFitted_ && late < -EARLY_RESYNC) {
            // No callback runs early: the device jumped ahead (or resumed after losing frames).
            window_.clear();
            lateSince_ = -1;
        } else if (late > LATE_RESYNC) {
            if (lateSince_ < 0) lateSince_ = s.time;
            if (s.time - lateSince_ >= LATE_RUN) {
                // Every report of a long run is late: not scheduling, the device lost time.
                auto keep = std::find_if(window_.begin(), window_.end(),
                                         [&](const Sample& w) { return w.time >= lateSince_; });
                window_.erase(window_.begin(), keep);
                lateSince_ = -1;
            }
        } else {
            lateSince_ = -1;
        }
    }
    window_.push_back(s);
}

void SmoothedPlaybackClock::TrimWindow() {
    size_t drop = window_.size() > WINDOW_MAX ? window_.size() - WINDOW_MAX : 0;
    while (drop < window_.size() && window_.back().time - window_[drop].time > WINDOW_SPAN) ++drop;
    window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(drop));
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
        Accept(s);
    }
    TrimWindow();
    return !window_.empty();
}

// The rate of the line through the earliest report of the window's first third and the earliest
// of its last third, "earliest" judged against a line of slope `rate`.
double SmoothedPlaybackClock::FitRate(double rate) const {
    const Sample& first = window_.front();
    const Sample& last = window_.back();
    const double third = (last.time - first.time) / 3;
    auto earliest = [&](double from, double to) {
        const Sample* best = nullptr;
        double bestLate = 0;
        for (const Sample& s : window_) {
            if (s.time < from || s.time > to) continue;
            double late = s.time - static_cast<double>(s.frames - first.frames) / rate;
            if (!best || late < bestLate) best = &s, bestLate = late;
        }
        return best;
    };
    const Sample* a = earliest(first.time, first.time + third);
    const Sample* b = earliest(last.time - third, last.time);
    if (!a || !b || b->time - a->time < third) return rate;
    double fitted = static_cast<double>(b->frames - a->frames) / (b->time - a->time);
    return std::clamp(fitted, nominalRate_ * (1 - RATE_LIMIT), nominalRate_ * (1 + RATE_LIMIT));
}

void SmoothedPlaybackClock::Fit() {
    double rate = fitRate_;
    if (window_.size() >= RATE_FIT_MIN &&
        window_.back().time - window_.front().time >= RATE_FIT_SPAN) {
        // Twice: a first rate far off (a fast timer) tilts which reports look earliest.
        rate = FitRate(FitRate(rate));
        rateFitted_ = true;
    }
    // Offsets from the newest report keep the numbers small and exact in doubles.
    const Sample& ref = window_.back();
    double earliest = 0;
    for (const Sample& s : window_)
        earliest = std::min(
            earliest, (s.time - ref.time) - static_cast<double>(s.frames - ref.frames) / rate);
    fitTime_ = ref.time + earliest;
    fitFrames_ = static_cast<double>(ref.frames);
    fitRate_ = rate;
    hasFit_ = true;
}

void SmoothedPlaybackClock::StartSegment(double at, double value) {
    Segment seg;
    double error = Line(at) - value;
    if (segments_.empty() || error > STEP_SECONDS * fitRate_) {
        // First fit, or the device is far ahead of us (a stall ended): a forward step is allowed.
        value = std::max(value, Line(at));
        seg = {at, value, fitRate_, at, value, fitRate_};
    } else {
        double catchUp = (Line(at + SLEW_SECONDS) - value) / SLEW_SECONDS;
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
    const double extrapolation = std::max(MAX_EXTRAPOLATION, 3 * periodFrames_ / fitRate_);
    double cap = Line(std::min(t, previous_.time + extrapolation)) + CAP_SLACK * fitRate_;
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
