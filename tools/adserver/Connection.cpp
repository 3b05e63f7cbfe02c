#include "Connection.h"

#include "SocketAddress.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace adserver {
namespace {

bool Matches(int fd, const httplib::Request& req) {
    sockaddr_storage peer{}, local{};
    socklen_t pl = sizeof peer, ll = sizeof local;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) return false;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) return false;
    std::string peerHost, localHost;
    int peerPort = 0, localPort = 0;
    if (!SocketAddress::Describe(peer, peerHost, peerPort) ||
        !SocketAddress::Describe(local, localHost, localPort))
        return false;
    return peerPort == req.remote_port && peerHost == req.remote_addr &&
           localPort == req.local_port;
}

}  // namespace

Connection::Connection(const httplib::Request& req) {
    // The HTTP library does not hand out the socket; the pair of addresses names it uniquely,
    // and the handler's thread owns it, so it cannot close under us while we look.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        int fd = std::atoi(e->d_name);
        if (fd > 2 && fd != dirfd(dir) && Matches(fd, req)) {
            fd_ = fd;
            break;
        }
    }
    closedir(dir);
}

bool Connection::Drop() {
    if (fd_ < 0) return false;
    // Shut both directions but leave closing to the library, which still owns the socket:
    // the client sees the connection end without a byte of reply.
    shutdown(fd_, SHUT_RDWR);
    return true;
}

bool Connection::WaitWhileOpen(std::chrono::milliseconds limit, const std::atomic<bool>& stop) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!stop.load()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        if (fd_ < 0) {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(50)));
            continue;
        }
        pollfd p{fd_, POLLRDHUP, 0};
        int n = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        if (n > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return false;
    }
    return false;
}

}  // namespace adserver
