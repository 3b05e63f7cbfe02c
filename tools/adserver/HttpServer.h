#pragma once
// The HTTP library's server with the connection handling a test server needs under load:
// - a wide listen backlog (the library's 5 drops SYNs of a burst, costing a second each);
// - one stream per connection, so pipelined requests are all answered, in order;
// - connections that have sent nothing wait in an IdleRoom instead of on a worker, and are
//   closed after the idle limit, and a request must arrive whole within the same limit, so
//   half-open or trickling connections cannot starve the workers.
#include <atomic>
#include <chrono>

#include <httplib.h>

#include "IdleRoom.h"

namespace adserver {

class HttpServer : public httplib::Server {
public:
    // `threads` workers serve requests; a connection may idle `idle` before its first request.
    HttpServer(int threads, std::chrono::seconds idle);
    ~HttpServer() override;

    void WidenBacklog(int backlog);
    // Connections waiting for their first bytes now (tests).
    size_t IdleConnections() const { return idleRoom_.Waiting(); }

private:
    class Workers;

    bool process_and_close_socket(socket_t sock) override;
    // Serves requests on `sock` until it closes, idles, or has used its keep-alive count.
    void ServeConnection(socket_t sock, int keepAliveLeft);
    void Enqueue(socket_t sock, int keepAliveLeft);

    std::chrono::seconds idle_;
    std::atomic<Workers*> workers_{nullptr};
    IdleRoom idleRoom_;
};

}  // namespace adserver
