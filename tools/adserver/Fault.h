#pragma once
// A misbehaviour the server can be told to show on one endpoint, so a client's failure paths
// can be seen on demand.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace adserver {

enum class BodyFault { None, Malformed, Truncated };

struct Fault {
    int delayMs = 0;                   // wait this long before answering
    bool hang = false;                 // never answer; hold the connection until the client leaves
    int status = 0;                    // answer with this status instead (0: the normal one)
    BodyFault body = BodyFault::None;  // malformed: half the document sent as if whole; truncated:
                                       // cut mid-transfer
    bool drop = false;                 // close the connection without any answer
    bool noServerHeader = false;       // leave out the "Server" header
    int times = -1;  // apply to this many requests, then forget the fault (-1: for ever)

    // Reads a fault object; throws std::invalid_argument with a readable reason on bad input.
    static Fault FromJson(const nlohmann::json& j);
    nlohmann::json ToJson() const;
};

}  // namespace adserver
