#pragma once
// The playback clock of a real device. The audio thread reports (host time, frames consumed) once
// per callback. A callback can only run late, never early (the scheduler, a busy machine, a stalled
// thread), so the truth is the lower envelope of the callback times: the main thread fits the line
// that runs along the earliest reports of the last few seconds (its rate too, so a device whose
// crystal or timer runs off, even by several per cent, does not drift), and slews its output
// towards the newest fit instead of jumping. Callbacks that come back to back (a driver that
// re-blocks one device period into several callbacks, or catches up after a stall) count as one
// period: only the first of them says where the device is. The output is continuous and never
// runs backwards: a fit that falls behind is caught up by running slower, never by stepping back.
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

    // The device's real period in frames (what one callback normally covers), once known; call it
    // before the first report.
    void SetPeriod(int frames) { periodFrames_ = frames; }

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
            return t < settle ? value + catchUpRate * (t - start)
                              : settleValue + rate * (t - settle);
        }
    };

    bool DrainReports();
    void Accept(const Sample& s);
    void TrimWindow();
    void Fit();
    double FitRate(double rate) const;
    double Lateness(const Sample& s) const;
    double Line(double t) const { return fitFrames_ + fitRate_ * (t - fitTime_); }
    void StartSegment(double at, double value);
    const Segment* SegmentAt(double t) const;
    double FramesAtNoFloor(double t) const;

    NowFunction now_;
    const double nominalRate_;
    int periodFrames_ = 256;
    static constexpr size_t REPORTS = 1024;
    Report reports_[REPORTS];
    std::atomic<uint64_t> written_{0};

    // Main thread only from here.
    uint64_t read_ = 0;
    std::vector<Sample>
        window_;  // the reports the fit runs along, oldest first (bursts: their first)
    bool hasPrevious_ = false;
    Sample previous_{};      // the newest report, kept or not
    double lateSince_ = -1;  // time of the first of a run of reports all far late, or -1
    bool hasFit_ = false, rateFitted_ = false;
    double fitTime_ = 0, fitFrames_ = 0,
           fitRate_;                 // the line: fitFrames_ + fitRate_ (t - fitTime_)
    std::vector<Segment> segments_;  // newest last, a short history for past times
    double lastQueryTime_ = 0, lastQueryValue_ = 0;
    bool queried_ = false;
};

}  // namespace engine
