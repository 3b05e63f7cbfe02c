#include "rhythm/Autoplayer.h"

#include <algorithm>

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

int KindOrder(LaneInputEvent::Kind k) {
    return k == LaneInputEvent::Kind::Release ? 0 : 1;
}

}  // namespace

std::vector<LaneInputEvent> Autoplayer::Plan(const Chart& chart, double accuracy, uint64_t seed) {
    SeededRandom random(seed);
    std::vector<LaneInputEvent> inputs;
    for (size_t i = 0; i < chart.notes.size(); ++i) {
        const ChartNote& n = chart.notes[i];
        const bool hit = accuracy >= 1.0 || random.Next() < accuracy;
        if (!hit) continue;
        if (n.type == NoteType::Swipe) {
            inputs.push_back(LaneInputEvent::Swipe(n.direction, n.time));
            continue;
        }
        inputs.push_back(LaneInputEvent::Press(n.lane, n.time));
        // A tap's release must come before the next press of its lane; a hold lasts to its end.
        double release = n.endTime;
        if (n.type == NoteType::Tap) {
            release = n.time + kTapHold;
            for (size_t j = i + 1; j < chart.notes.size(); ++j) {
                const ChartNote& later = chart.notes[j];
                if (later.type == NoteType::Swipe || later.lane != n.lane) continue;
                release = std::min(release, n.time + (later.time - n.time) / 2);
                break;
            }
        }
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
