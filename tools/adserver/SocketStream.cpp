/*
 * Carries one connection's bytes between the socket and the HTTP library, with a read-ahead buffer
 * that outlives single requests. Reads drain the buffer first and only then wait for the socket,
 * bounded by both the read timeout and the request deadline. The descriptor is borrowed: nothing
 * here closes it.
 */
#include "SocketStream.h"

#include "SocketAddress.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace adserver {
namespace {

constexpr size_t kBufferSize = 4096;

// True also when the peer hung up or the socket failed, since poll reports those as events; the
// recv or send that follows then returns the outcome.
bool PollFor(socket_t sock, short events, std::chrono::milliseconds limit) {
    pollfd p{sock, events, 0};
    int n;
    do {
        n = ::poll(&p, 1, static_cast<int>(limit.count()));
    } while (n < 0 && errno == EINTR);
    return n > 0;
}

}  // namespace

SocketStream::SocketStream(socket_t sock, std::chrono::milliseconds readTimeout,
                           std::chrono::milliseconds writeTimeout)
    : sock_(sock), readTimeout_(readTimeout), writeTimeout_(writeTimeout), buffer_(kBufferSize) {}

bool SocketStream::WaitReadable(std::chrono::milliseconds limit) const {
    return HasBuffered() || PollFor(sock_, POLLIN, limit);
}

bool SocketStream::is_readable() const {
    // Buffered bytes have left the kernel, so poll would not see them and could wait for data
    // already here.
    if (HasBuffered()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // The nearer limit wins: with a read timeout of 5000 ms and 1200 ms left to the deadline, the
    // wait is at most 1200 ms.
    return WaitReadable(std::min(readTimeout_, left));
}

bool SocketStream::is_writable() const {
    return PollFor(sock_, POLLOUT, writeTimeout_);
}

ssize_t SocketStream::read(char* ptr, size_t size) {
    if (HasBuffered()) {
        size_t n = std::min(size, filled_ - offset_);
        std::memcpy(ptr, buffer_.data() + offset_, n);
        offset_ += n;
        return static_cast<ssize_t>(n);
    }
    if (!is_readable()) return -1;
    auto recvInto = [this](char* to, size_t capacity) {
        ssize_t n;
        do {
            n = ::recv(sock_, to, capacity, 0);
        } while (n < 0 && errno == EINTR);
        return n;
    };
    // A request at least as large as the buffer gains nothing from the extra copy. Going direct
    // loses no bytes because the buffer is empty at this point.
    if (size >= buffer_.size()) return recvInto(ptr, size);
    // Small reads (the library reads header lines byte by byte) go through the buffer.
    ssize_t n = recvInto(buffer_.data(), buffer_.size());
    // Returns before the offsets change, so end of stream (0) or an error leaves the buffer marked
    // empty.
    if (n <= 0) return n;
    offset_ = 0;
    filled_ = static_cast<size_t>(n);
    // Recurses once at most: the buffer now holds at least one byte, so the call ends in the copy
    // branch.
    return read(ptr, size);
}

ssize_t SocketStream::write(const char* ptr, size_t size) {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
        // May send fewer bytes than asked, and the count goes back to the caller. MSG_NOSIGNAL
        // turns a closed peer into an error return instead of SIGPIPE.
        n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

void SocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&ss), &len) == 0)
        SocketAddress::Describe(ss, ip, port);
}

void SocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage ss{};
    socklen_t len = sizeof ss;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&ss), &len) == 0)
        SocketAddress::Describe(ss, ip, port);
}

}  // namespace adserver
