#pragma once
// What a calibration's taps say: each tap's offset from the beat it meant (tap minus beat), the
// taps far from the others set aside, and the mean and spread of the rest. A mean from taps that
// scatter widely is no measurement of the delay, so it comes with a warning.
#include <vector>

struct CalibrationAnalysis {
    static constexpr int kTaps = 16;
    // A tap further than this from the median, in spreads (robust, from the median absolute
    // deviation), or than kMinOutlierMs, is set aside.
    static constexpr double kOutlierSpreads = 3;
    static constexpr double kMinOutlierMs = 40;
    // Taps this uneven (standard deviation of the kept ones) cannot be trusted.
    static constexpr double kUnevenMs = 25;
    // Fewer kept taps than this cannot be trusted either.
    static constexpr int kMinKept = 10;

    double meanMs = 0;    // mean offset of the kept taps: positive when the player taps late
    double spreadMs = 0;  // their standard deviation
    int kept = 0;
    int discarded = 0;
    bool tooUneven = true;

    // The offsets of the taps, milliseconds.
    static CalibrationAnalysis Of(const std::vector<double>& offsetsMs);
    // The offset of a tap at `tapSeconds` from the nearest beat of a click that began at 0 and
    // beats every `beatSeconds`.
    static double OffsetFromBeatMs(double tapSeconds, double beatSeconds);
};
