#pragma once
// Low-level control of the connection a request came in on, for the faults that must act
// below HTTP: dropping it unanswered, or holding it until the client gives up.
#include <atomic>
#include <chrono>

#include <httplib.h>

namespace adserver {

class Connection {
public:
    // Finds the socket of the connection that carried `req` (matched by both addresses).
    explicit Connection(const httplib::Request& req);

    // Ends the connection at once with nothing sent; true if the socket was found.
    bool Drop();
    // Waits up to `limit`, returning early when the client closes or `stop` is set.
    // Returns true if the client is still there afterwards.
    bool WaitWhileOpen(std::chrono::milliseconds limit, const std::atomic<bool>& stop);

private:
    int fd_ = -1;
};

}  // namespace adserver
