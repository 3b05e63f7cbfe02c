#include "HttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include "SocketStream.h"

namespace adserver {

// The library's pool, which tells the idle room to close before the workers stop, so nothing is
// handed to a pool that no longer runs.
class HttpServer::Workers : public httplib::ThreadPool {
public:
    Workers(size_t threads, HttpServer& owner) : ThreadPool(threads), owner_(owner) {}
    void shutdown() override {
        owner_.idleRoom_.Stop();
        owner_.workers_ = nullptr;
        ThreadPool::shutdown();
    }

private:
    HttpServer& owner_;
};

HttpServer::HttpServer(int threads, std::chrono::seconds idle)
    : idle_(idle), idleRoom_([this](socket_t sock, int left) { Enqueue(sock, left); }) {
    new_task_queue = [this, threads] {
        auto* pool = new Workers(static_cast<size_t>(threads), *this);
        workers_ = pool;
        return pool;
    };
}

HttpServer::~HttpServer() {
    idleRoom_.Stop();
}

void HttpServer::WidenBacklog(int backlog) {
    ::listen(svr_sock_, backlog);
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    ServeConnection(sock, static_cast<int>(keep_alive_max_count_));
    return true;
}

void HttpServer::Enqueue(socket_t sock, int keepAliveLeft) {
    Workers* pool = workers_;
    if (!pool) {
        ::close(sock);
        return;
    }
    pool->enqueue([this, sock, keepAliveLeft] { ServeConnection(sock, keepAliveLeft); });
}

void HttpServer::ServeConnection(socket_t sock, int keepAliveLeft) {
    using std::chrono::milliseconds;
    SocketStream stream(sock, milliseconds(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000),
                        milliseconds(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
    bool first = keepAliveLeft == static_cast<int>(keep_alive_max_count_);
    while (keepAliveLeft > 0 && svr_sock_ != INVALID_SOCKET) {
        if (!stream.WaitReadable(milliseconds(0))) {
            // Nothing to read yet: wait in the idle room, not on this worker. The stream has
            // nothing read ahead, so nothing is lost by letting it go.
            auto limit = first ? std::chrono::duration_cast<milliseconds>(idle_)
                               : milliseconds(keep_alive_timeout_sec_ * 1000);
            idleRoom_.Park(sock, limit, keepAliveLeft);
            return;
        }
        // The whole request, however slowly it trickles in, within the idle limit.
        stream.SetReadDeadline(std::chrono::steady_clock::now() + idle_);
        bool closed = false;
        bool ok = process_request(stream, keepAliveLeft == 1, closed, nullptr);
        --keepAliveLeft;
        first = false;
        if (!ok || closed) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

}  // namespace adserver
