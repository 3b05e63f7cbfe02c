#pragma once
// Where the playfield sits in the world and how fast notes scroll down to the judgement line.
#include <cmath>

#include "rhythm/NoteKinds.h"

namespace rhythm {

struct PlayfieldLayout {
    float centerX = 0;
    float laneWidth = 1.5f;
    float judgementY = -3.6f;
    float topY = 5.6f;         // notes enter here, just above a view of orthographic size 5
    float bottomY = -5.8f;     // missed notes leave here
    float scrollSpeed = 8.0f;  // world units per second of song time

    float LaneX(int lane) const { return centerX + (static_cast<float>(lane) - 1.5f) * laneWidth; }
    float Width() const { return laneWidth * kLaneCount; }
    // Height of a note due at `noteTime` when the song is at `songTime`.
    float NoteY(double noteTime, double songTime) const {
        return judgementY + static_cast<float>(noteTime - songTime) * scrollSpeed;
    }
    // Seconds a note is on screen before its time.
    double LeadTime() const { return (topY - judgementY) / scrollSpeed; }
    // Seconds a missed note keeps scrolling after its time.
    double TrailTime() const { return (judgementY - bottomY) / scrollSpeed; }
    // The lane under world x, or -1 outside the playfield.
    int LaneAt(float worldX) const {
        const float rel = (worldX - centerX) / laneWidth + 2.0f;
        if (rel < 0 || rel >= kLaneCount) return -1;
        return static_cast<int>(std::floor(rel));
    }
};

}  // namespace rhythm
