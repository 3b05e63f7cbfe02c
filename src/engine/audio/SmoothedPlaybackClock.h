#pragma once
// The playback clock of a real device. The audio thread reports (host time, frames consumed) once
// per buffer; those reports jitter by the thread's scheduling (milliseconds), so the main thread
// fits a line through the last few seconds of them (least squares: offset and rate, so a device
// crystal that runs a little fast or slow does not drift) and slews its output towards the newest
// fit instead of jumping. The output is continuous and never runs backwards: a fit that falls
// behind is caught up by running slower, never by stepping back.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/AudioClock.h"

namespace engine {

class SmoothedPlaybackClock : public AudioClock {
public:
    using NowFunction = std::function<double()>;
    explicit SmoothedPlaybackClock(NowFunction now, double nominalRate = 48000.0);

    // Audio thread (or any one producer thread): at host time `hostTime` the device had consumed
    // `frames` frames. Lock-free, allocation-free.
    void OnDeviceProgress(double hostTime, int64_t frames);

    double Now() override { return now_(); }
    double FramesAt(double hostTime) override;

    // The fitted rate in frames per host second (tests, logs); the nominal rate before a fit.
    double FittedRate() const { return fitRate_; }

private:
    struct Report {
        std::atomic<uint64_t> seq{0};  // index + 1 once written
        std::atomic<double> time{0};
        std::atomic<int64_t> frames{0};
    };
    struct Sample {
        double time;
        int64_t frames;
    };
    // The output curve from `start`: slope `catchUpRate` until `settle`, then `rate`.
    struct Segment {
        double start, value, catchUpRate, settle, settleValue, rate;
        double At(double t) const {
            return t < settle ? value + catchUpRate * (t - start) : settleValue + rate * (t - settle);
        }
    };

    bool DrainReports();
    void Fit();
    void StartSegment(double at, double value);
    const Segment* SegmentAt(double t) const;
    double FramesAtNoFloor(double t) const;

    NowFunction now_;
    const double nominalRate_;
    static constexpr size_t REPORTS = 1024;
    Report reports_[REPORTS];
    std::atomic<uint64_t> written_{0};

    // Main thread only from here.
    uint64_t read_ = 0;
    std::vector<Sample> window_;  // oldest first
    bool hasFit_ = false;
    double fitTime_ = 0, fitFrames_ = 0, fitRate_;  // the line: fitFrames_ + fitRate_ (t - fitTime_)
    std::vector<Segment> segments_;                 // newest last, a short history for past times
    double lastQueryTime_ = 0, lastQueryValue_ = 0;
    bool queried_ = false;
};

}  // namespace engine
