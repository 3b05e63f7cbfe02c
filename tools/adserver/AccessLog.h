#pragma once
// The access log on stderr: one line per request, "GET /app/Lumivale 200", written with a single
// write so lines of concurrent requests never interleave. A request the server did not answer
// says what happened instead of a status: "hung" (held until the client left or the server
// stopped), "dropped" (closed without a reply), "client left" (gone during a delay).
#include <string>

#include <httplib.h>

namespace adserver {

class AccessLog {
public:
    static constexpr const char* HUNG = "hung";
    static constexpr const char* DROPPED = "dropped";
    static constexpr const char* CLIENT_LEFT = "client left";

    // Notes that `res` was never sent, and why (one of the outcomes above).
    static void MarkUnanswered(httplib::Response& res, const char* outcome);
    // The line for one request.
    static std::string Line(const httplib::Request& req, const httplib::Response& res);
    // Writes Line to stderr in one system call.
    static void Write(const httplib::Request& req, const httplib::Response& res);
};

}  // namespace adserver
