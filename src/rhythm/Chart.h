#pragma once
// The notes of one song, with times in seconds of song time (0 = the first sample of the music).
#include <string>
#include <vector>

#include "rhythm/NoteKinds.h"

namespace rhythm {

struct ChartNote {
    NoteType type = NoteType::Tap;
    int lane = 0;        // 0..3; a swipe's lane is where it is drawn
    double time = 0;     // when it should be hit
    double endTime = 0;  // long notes: when it should be released; others: = time
    SwipeDirection direction = SwipeDirection::Left;  // swipes only
};

struct ChartSection {
    std::string name;
    double time = 0;
};

struct Chart {
    std::string title;
    int stage = 0;
    int tempo = 0;          // beats per minute
    std::string audioFile;  // file name beside the chart
    double length = 0;      // seconds of music
    std::vector<ChartSection> sections;
    std::vector<ChartNote> notes;  // sorted by time, then lane

    // Judgements the chart produces when fully played: one per note, two per long note.
    int JudgementCount() const;
    // The score of a flawless run.
    int MaxScore() const;
};

}  // namespace rhythm
