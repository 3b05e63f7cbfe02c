#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int ZERO_CROSSINGS = 16;  // filter half-width in zero crossings of the sinc
constexpr int TABLE_STEPS = 512;    // kernel samples per zero crossing
constexpr double PI = 3.14159265358979323846;

// The windowed sinc sampled at TABLE_STEPS points per zero crossing, for x in [0, ZERO_CROSSINGS].
std::vector<float> BuildKernel() {
    std::vector<float> table(ZERO_CROSSINGS * TABLE_STEPS + 2);
    for (size_t i = 0; i < table.size(); ++i) {
        double x = static_cast<double>(i) / TABLE_STEPS;
        double sinc = x == 0 ? 1.0 : std::sin(PI * x) / (PI * x);
        double w = x >= ZERO_CROSSINGS ? 0.0
                                       : 0.42 + 0.5 * std::cos(PI * x / ZERO_CROSSINGS) +
                                             0.08 * std::cos(2 * PI * x / ZERO_CROSSINGS);
        table[i] = static_cast<float>(sinc * w);
    }
    return table;
}

float KernelAt(const std::vector<float>& table, double x) {
    x = std::fabs(x) * TABLE_STEPS;
    auto i = static_cast<size_t>(x);
    if (i + 1 >= table.size()) return 0.0f;
    float f = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * f;
}
}  // namespace

std::vector<float> Resampler::Convert(const float* samples, int64_t frames, int channels,
                                      int fromRate, int toRate) {
    if (fromRate == toRate || frames == 0)
        return std::vector<float>(samples, samples + frames * channels);
    static const std::vector<float> kernel = BuildKernel();
    const double step = static_cast<double>(fromRate) / toRate;  // input frames per output frame
    const double cutoff = std::min(1.0, 1.0 / step);             // of the input's Nyquist
    const double halfWidth = ZERO_CROSSINGS / cutoff;            // in input frames
    const auto outFrames = static_cast<int64_t>(std::floor(static_cast<double>(frames) / step));
    std::vector<float> out(static_cast<size_t>(outFrames * channels));
    std::vector<double> acc(channels);
    for (int64_t j = 0; j < outFrames; ++j) {
        const double center = static_cast<double>(j) * step;
        const auto first = static_cast<int64_t>(std::floor(center - halfWidth)) + 1;
        const auto last = static_cast<int64_t>(std::floor(center + halfWidth));
        std::fill(acc.begin(), acc.end(), 0.0);
        double weightSum = 0;
        for (int64_t i = first; i <= last; ++i) {
            double w = KernelAt(kernel, (center - static_cast<double>(i)) * cutoff);
            weightSum += w;
            if (i < 0 || i >= frames) continue;  // silence beyond the ends
            const float* s = samples + i * channels;
            for (int c = 0; c < channels; ++c) acc[c] += w * s[c];
        }
        // Normalising by the kernel's own sum keeps DC gain exactly 1 at every phase.
        double norm = weightSum != 0 ? 1.0 / weightSum : 0.0;
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(j * channels + c)] = static_cast<float>(acc[c] * norm);
    }
    return out;
}

}  // namespace engine
