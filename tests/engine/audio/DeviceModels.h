#pragma once
// Models of how real sound devices report their progress to the playback clock, each a schedule
// of (callback time, frames consumed) and the truth those callbacks stand for: a card whose
// crystal runs `ppm` off nominal; SDL callbacks that come early or late by scheduling, late only
// with rare long spikes, several back to back when a driver re-blocks one device period into
// smaller callbacks, late in a burst after an audio-thread stall; and SDL's dummy driver, a
// thread that sleeps a rounded-down period per callback and so runs several per cent fast.
// Deterministic: all randomness comes from a seeded generator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/audio/JitteredDeviceDouble.h"

namespace engine::test {

struct DeviceModel {
    std::string name;
    int periodFrames = 256;  // the device's period
    int callbackFrames =
        256;  // what one callback renders (period / callback = callbacks per wake-up)
    double earlySeconds = 0;  // wake-ups spread uniformly over [-early, +late]
    double lateSeconds = 0;
    double spikeChance = 0;  // a wake-up this often is late by 2 to 15 ms more
    double stallEvery = 0;   // the audio thread stalls for stallSeconds this often (seconds)
    double stallSeconds = 0;
    bool dummyDriver =
        false;  // periods of 5 ms + 0.04..0.2 ms of sleep overshoot, one after another
};

class DeviceModelRun {
public:
    DeviceModelRun(const DeviceModel& model, double nominalRate, double ppm, uint64_t seed)
        : m_(model), rate_(nominalRate * (1 + ppm * 1e-6)), random_(seed) {
        ScheduleWake();
    }

    // Calls `report(time, frames)` for every callback due at or before `t`, in time order.
    template <typename Report>
    void RunUntil(double t, Report&& report) {
        while (true) {
            if (pending_.empty() && nextWake_ <= t) QueueWake();
            if (pending_.empty() || pending_.front().time > t) return;
            report(pending_.front().time, pending_.front().frames);
            pending_.pop_front();
        }
    }

    // Frames the device has really played by host time t.
    double TrueFrames(double t) const {
        if (!m_.dummyDriver) return rate_ * t;
        // The dummy driver plays nothing: its truth is its own callbacks, frame by frame between
        // them.
        if (t <= lastDummyTime_)
            return static_cast<double>(dummyFrames_) - static_cast<double>(m_.periodFrames);
        return static_cast<double>(dummyFrames_ - m_.periodFrames) +
               m_.periodFrames * std::min(1.0, (t - lastDummyTime_) / (nextWake_ - lastDummyTime_));
    }

private:
    struct Callback {
        double time;
        int64_t frames;
    };
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (random_.Next(0.5) + 0.5); }

    void ScheduleWake() {
        if (m_.dummyDriver) {
            nextWake_ = wakeIndex_ == 0 ? 0 : lastDummyTime_ + 0.005 + Uniform(0.00004, 0.0002);
            return;
        }
        double at = static_cast<double>(wakeIndex_ * m_.periodFrames) / rate_;
        double delay = Uniform(-m_.earlySeconds, m_.lateSeconds);
        if (m_.spikeChance > 0 && Uniform(0, 1) < m_.spikeChance) delay += Uniform(0.002, 0.015);
        if (m_.stallEvery > 0) {
            // Inside a stall the thread wakes only when the stall ends.
            double phase = std::fmod(at, m_.stallEvery);
            if (at > m_.stallEvery && phase < m_.stallSeconds)
                delay = std::max(delay, m_.stallSeconds - phase);
        }
        nextWake_ = std::max(at + delay, lastQueued_);
    }

    void QueueWake() {
        const int64_t frames = wakeIndex_ * m_.periodFrames;
        if (m_.dummyDriver) {
            lastDummyTime_ = nextWake_;
            dummyFrames_ = frames + m_.periodFrames;
        }
        // One wake-up fills the period through back-to-back callbacks, 20 µs apart.
        for (int j = 0; j * m_.callbackFrames < m_.periodFrames; ++j)
            pending_.push_back({nextWake_ + j * 20e-6, frames + j * m_.callbackFrames});
        lastQueued_ = pending_.back().time;
        ++wakeIndex_;
        ScheduleWake();
    }

    DeviceModel m_;
    double rate_;
    SeededJitter random_;
    std::deque<Callback> pending_;
    int64_t wakeIndex_ = 0;
    double nextWake_ = 0, lastQueued_ = 0, lastDummyTime_ = 0;
    int64_t dummyFrames_ = 0;
};

}  // namespace engine::test
