#pragma once
// The one way the game reads JSON that comes from outside (the ad server's answers and what the
// cache kept of them). A server we do not control may send anything, so every document is held
// to the limits of its kind before any of it is used:
// - its size in bytes (checked before parsing);
// - how deep lists and tables nest;
// - how many members a table (or items a list) may have;
// - the whole byte string is the document: a NUL byte, trailing bytes or bytes that are not
//   UTF-8 make it invalid, so what passes can be cached as it is.
// Parsing is iterative and builds a JsonValue whose lists and tables are shared, never copied,
// so neither a deep nor a wide document can exhaust the stack or go quadratic.
//
// Parse runs where it is called (small documents, such as a cached entry read at start-up).
// ReadInBackground parses, and turns the value into the caller's record, on the engine's
// background work, and ends on the main thread at a later frame: a frame never waits for it.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/task/BackgroundTask.h"
#include "engine/task/Task.h"
#include "game/net/JsonValue.h"

namespace Nembra {

// A document refused by its kind's limits or not JSON at all. The text begins with the kind's
// name ("ratio document: ...").
class OutsideJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OutsideJson {
public:
    // What a kind of document may be.
    struct Kind {
        std::string name;  // for messages: "ratio document", "app record", ...
        std::size_t maxBytes = 64 * 1024;
        std::size_t maxDepth = 64;     // a bare scalar is depth 0, {"a": 1} depth 1
        std::size_t maxMembers = 256;  // per table, and items per list
    };

    // The document in `text`, or OutsideJsonError saying which limit it broke or where it
    // stops being JSON.
    static JsonValue Parse(std::string_view text, const Kind& kind);

    // Checks only the size limit (before reading a file or a body whole, say).
    static void CheckSize(std::size_t bytes, const Kind& kind);

    // Parses `text` and hands the value to `read` on a background worker; the task ends on the
    // main thread with read's record, or with the error of either step.
    template <class T>
    static engine::Task<T> ReadInBackground(std::string text, Kind kind,
                                            std::function<T(const JsonValue&)> read) {
        std::function<T()> work = [text = std::move(text), kind = std::move(kind),
                                   read = std::move(read)] { return read(Parse(text, kind)); };
        return engine::RunInBackground<T>(std::move(work));
    }
};

}  // namespace Nembra
