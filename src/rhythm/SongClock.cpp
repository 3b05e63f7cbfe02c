#include "rhythm/SongClock.h"

#include <algorithm>

namespace rhythm {

void SongClock::Begin(PositionFunction position, double offsetSeconds) {
    position_ = std::move(position);
    offset_ = offsetSeconds;
    lastDisplay_.reset();
}

void SongClock::End() {
    position_ = nullptr;
    lastDisplay_.reset();
}

double SongClock::At(double hostTime) const {
    return position_ ? position_(hostTime) + offset_ : 0;
}

double SongClock::Display(double hostTime) {
    double t = At(hostTime);
    // A picture that ran a hair ahead of a corrected clock holds still rather than step back.
    if (lastDisplay_) t = std::max(t, *lastDisplay_);
    lastDisplay_ = t;
    return t;
}

}  // namespace rhythm
