#pragma once
// Plays a chart by itself: the timestamped inputs a player would make. With accuracy 1 every
// note is hit on time; with accuracy a in [0, 1) each note is hit with probability a (drawn from
// the seed) and the rest are left to be missed.
#include <cstdint>
#include <vector>

#include "rhythm/Chart.h"
#include "rhythm/LaneInputEvent.h"

namespace rhythm {

class Autoplayer {
public:
    // All inputs for `chart`, in time order. The same arguments give the same inputs.
    static std::vector<LaneInputEvent> Plan(const Chart& chart, double accuracy = 1.0,
                                            uint64_t seed = 1);

    // How long a tap is held down, seconds.
    static constexpr double kTapHold = 0.05;
};

}  // namespace rhythm
