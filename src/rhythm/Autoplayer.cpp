#include "rhythm/Autoplayer.h"

#include <algorithm>
#include <cmath>

namespace rhythm {

namespace {

// splitmix64: a tiny generator whose sequence is fixed by the seed on every platform.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}
    double Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) / 9007199254740992.0;  // [0, 1)
    }

private:
    uint64_t state_;
};

constexpr double kPi = 3.14159265358979323846;
// The shortest time between a lane's press and release, or its release and next press.
constexpr double kMinGap = 0.001;

int KindOrder(LaneInputEvent::Kind k) {
    return k == LaneInputEvent::Kind::Release ? 0 : 1;
}

}  // namespace

std::vector<LaneInputEvent> Autoplayer::Plan(const Chart& chart, double hitRate, uint64_t seed,
                                             double spreadSeconds) {
    SeededRandom random(seed);
    // Box-Muller from the seeded generator: the same offsets on every platform.
    auto offset = [&] {
        if (spreadSeconds <= 0) return 0.0;
        const double u = 1.0 - random.Next(), v = random.Next();
        return spreadSeconds * std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * kPi * v);
    };
    std::vector<double> laneFreeAt(static_cast<size_t>(kLaneCount), -1e9);
    std::vector<LaneInputEvent> inputs;
    for (size_t i = 0; i < chart.notes.size(); ++i) {
        const ChartNote& n = chart.notes[i];
        const bool hit = hitRate >= 1.0 || random.Next() < hitRate;
        if (!hit) continue;
        if (n.type == NoteType::Swipe) {
            inputs.push_back(LaneInputEvent::Swipe(n.direction, n.time + offset()));
            continue;
        }
        double& freeAt = laneFreeAt[static_cast<size_t>(n.lane)];
        const double press = std::max(n.time + offset(), freeAt + kMinGap);
        inputs.push_back(LaneInputEvent::Press(n.lane, press));
        // A tap's release must come before the next press of its lane; a hold lasts to its end.
        double release = n.endTime + offset();
        if (n.type == NoteType::Tap) {
            release = press + kTapHold;
            for (size_t j = i + 1; j < chart.notes.size(); ++j) {
                const ChartNote& later = chart.notes[j];
                if (later.type == NoteType::Swipe || later.lane != n.lane) continue;
                release = std::min(release, press + (later.time - n.time) / 2);
                break;
            }
        }
        release = std::max(release, press + kMinGap);
        freeAt = release;
        inputs.push_back(LaneInputEvent::Release(n.lane, release));
    }
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const LaneInputEvent& a, const LaneInputEvent& b) {
                         if (a.time != b.time) return a.time < b.time;
                         return KindOrder(a.kind) < KindOrder(b.kind);
                     });
    return inputs;
}

}  // namespace rhythm
