/*
 * Turns a socket address into a numeric host text and a port, leaving both outputs untouched for a
 * family it does not handle.
 */
#include "SocketAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace adserver {

bool SocketAddress::Describe(const sockaddr_storage& ss, std::string& host, int& port) {
    // Sized for the longest IPv6 text, which leaves room for IPv4 too.
    char buf[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET) {
        auto* a = reinterpret_cast<const sockaddr_in*>(&ss);
        inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
        port = ntohs(a->sin_port);
    } else if (ss.ss_family == AF_INET6) {
        auto* a = reinterpret_cast<const sockaddr_in6*>(&ss);
        inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf);
        port = ntohs(a->sin6_port);
    } else {
        return false;
    }
    host = buf;
    return true;
}

}  // namespace adserver
