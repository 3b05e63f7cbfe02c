#include "AccessLog.h"

#include <unistd.h>

namespace adserver {
namespace {

// An unanswered request carries its outcome in the reason phrase, which nobody sends.
bool IsOutcome(const std::string& reason) {
    return reason == AccessLog::HUNG || reason == AccessLog::DROPPED ||
           reason == AccessLog::CLIENT_LEFT;
}

}  // namespace

void AccessLog::MarkUnanswered(httplib::Response& res, const char* outcome) {
    res.reason = outcome;
}

std::string AccessLog::Line(const httplib::Request& req, const httplib::Response& res) {
    std::string outcome = IsOutcome(res.reason) ? res.reason : std::to_string(res.status);
    return req.method + " " + req.target + " " + outcome + "\n";
}

void AccessLog::Write(const httplib::Request& req, const httplib::Response& res) {
    std::string line = Line(req, res);
    // One write per line: stderr is unbuffered, and << on it writes piece by piece.
    ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
}

}  // namespace adserver
