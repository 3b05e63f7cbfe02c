/*
 * Maps the rhythm enums to fixed names and turns a swipe name back into its direction. The
 * returned views point at string literals, so they stay valid for the whole run.
 */
#include "rhythm/NoteKinds.h"

namespace rhythm {

std::string_view GradeName(Grade grade) {
    switch (grade) {
        case Grade::Perfect:
            return "Perfect";
        case Grade::Great:
            return "Great";
        case Grade::Good:
            return "Good";
        case Grade::Bad:
            return "Bad";
        case Grade::Miss:
            return "Miss";
    }
    // Reached only by a value that is no enumerator, such as a cast integer.
    return "Miss";
}

std::string_view DirectionName(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Left:
            return "left";
        case SwipeDirection::Right:
            return "right";
        case SwipeDirection::Up:
            return "up";
        case SwipeDirection::Down:
            return "down";
    }
    return "left";
}

// Tries each direction against DirectionName, so reading and writing share one spelling. The match
// is exact: "up" gives Up, "Up" gives nullopt.
std::optional<SwipeDirection> DirectionFromName(std::string_view name) {
    for (auto d :
         {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up, SwipeDirection::Down})
        if (DirectionName(d) == name) return d;
    return std::nullopt;
}

std::string_view NoteTypeName(NoteType type) {
    switch (type) {
        case NoteType::Tap:
            return "tap";
        case NoteType::Long:
            return "long";
        case NoteType::Swipe:
            return "swipe";
    }
    return "tap";
}

}  // namespace rhythm
