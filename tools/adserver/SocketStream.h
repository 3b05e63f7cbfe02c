#pragma once
// One connection's byte stream for the HTTP library, kept for the connection's whole life: the
// library's own stream is made anew for every request, and the bytes it had read ahead (the
// next requests a client pipelined) were lost with it.
#include <chrono>
#include <string>
#include <vector>

#include <httplib.h>

namespace adserver {

class SocketStream : public httplib::Stream {
public:
    SocketStream(socket_t sock, std::chrono::milliseconds readTimeout,
                 std::chrono::milliseconds writeTimeout);

    // True when bytes of a next request are already read ahead.
    bool HasBuffered() const { return offset_ < filled_; }
    // Waits up to `limit` for bytes to read (buffered ones count at once).
    bool WaitReadable(std::chrono::milliseconds limit) const;
    // Reads fail once `deadline` has passed, however the bytes trickle in: a request must
    // arrive whole in time.
    void SetReadDeadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

private:
    socket_t sock_;
    std::chrono::milliseconds readTimeout_, writeTimeout_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    std::vector<char> buffer_;
    size_t offset_ = 0, filled_ = 0;
};

}  // namespace adserver
