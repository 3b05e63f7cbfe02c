#pragma once
// The small vocabularies of the rhythm engine: note types, swipe directions, grades.
#include <optional>
#include <string_view>

namespace rhythm {

enum class NoteType { Tap, Long, Swipe };
enum class SwipeDirection { Left, Right, Up, Down };
// Best first. Miss is given to a note (or a long note's end) nobody played in time.
enum class Grade { Perfect, Great, Good, Bad, Miss };
constexpr int kGradeCount = 5;
constexpr int kLaneCount = 4;

// "Perfect", "Great", "Good", "Bad", "Miss": the text shown at a hit and in the result line.
std::string_view GradeName(Grade grade);
// "left", "right", "up", "down" (the chart file's spelling).
std::string_view DirectionName(SwipeDirection direction);
std::optional<SwipeDirection> DirectionFromName(std::string_view name);
// "tap", "long", "swipe".
std::string_view NoteTypeName(NoteType type);

}  // namespace rhythm
