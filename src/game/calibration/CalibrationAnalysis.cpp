/*
 * Reduces tap offsets to a mean and spread after dropping those far from the median, and measures
 * a single tap against its nearest beat.
 */
#include "game/calibration/CalibrationAnalysis.h"

#include <algorithm>
#include <cmath>

namespace {
// Sorts its own copy, so the caller's order stays. An even count averages the middle two: 1, 3, 5,
// 9 gives 4.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
}  // namespace

CalibrationAnalysis CalibrationAnalysis::Of(const std::vector<double>& offsetsMs) {
    CalibrationAnalysis a;
    // No taps gives the defaults, with tooUneven true.
    if (offsetsMs.empty()) return a;
    const double median = Median(offsetsMs);
    std::vector<double> deviations;
    for (double v : offsetsMs) deviations.push_back(std::abs(v - median));
    // 1.4826 MAD estimates the standard deviation of normal taps, unmoved by a few wild ones.
    const double limit = std::max(kMinOutlierMs, kOutlierSpreads * 1.4826 * Median(deviations));
    double sum = 0;
    std::vector<double> kept;
    for (double v : offsetsMs) {
        // For 10, 12, 14 and 200 the median is 13 and the median deviation 2; three spreads are
        // only 8.9, so the 40 ms floor applies and 200 is dropped.
        if (std::abs(v - median) > limit) continue;
        kept.push_back(v);
        sum += v;
    }
    a.kept = static_cast<int>(kept.size());
    a.discarded = static_cast<int>(offsetsMs.size()) - a.kept;
    // Never divides by zero: the limit is at least the median deviation, so some tap is kept.
    a.meanMs = sum / a.kept;
    double squares = 0;
    for (double v : kept) squares += (v - a.meanMs) * (v - a.meanMs);
    a.spreadMs = a.kept > 1 ? std::sqrt(squares / (a.kept - 1)) : 0;
    a.tooUneven = a.kept < kMinKept || a.spreadMs > kUnevenMs;
    return a;
}

double CalibrationAnalysis::OffsetFromBeatMs(double tapSeconds, double beatSeconds) {
    // With a 0.5 s beat, a tap at 1.04 belongs to beat 1.0 and gives +40; one at 0.97 gives -30.
    const double beat = std::round(tapSeconds / beatSeconds) * beatSeconds;
    return (tapSeconds - beat) * 1000;
}
