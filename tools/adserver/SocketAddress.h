#pragma once
// The numeric host and the port of a socket address, as the HTTP library writes them into a
// request ("127.0.0.1", "::1").
#include <sys/socket.h>

#include <string>

namespace adserver {

class SocketAddress {
public:
    // False for an address family other than IPv4 and IPv6.
    static bool Describe(const sockaddr_storage& address, std::string& host, int& port);
};

}  // namespace adserver
