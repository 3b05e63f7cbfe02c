/*
 * Accepts connections on one thread and hands each to a worker thread that reads a single request,
 * records it, runs the script and sends the reply before closing. The script therefore runs on
 * worker threads, possibly several at once, and has to synchronise what it shares with the test.
 * Waits for a connection, for request bytes and during a hang are cut into 20 ms polls, so that a
 * shared stop flag ends them soon and the destructor can join the threads.
 */
#pragma once
// A loopback HTTP server whose every answer a test scripts: raw bytes, a hang, or a close.
// Raw sockets on purpose: it can send what no well-behaved server library would (lengths
// that lie, endless chunks, redirect loops). Header-only so integration tests can use it too.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct ScriptedRequest {
    std::string method, target, version;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
};

struct ScriptedReply {
    std::string raw;          // bytes sent as they are
    bool hang = false;        // send `raw`, then hold the connection open until the test ends
    bool closeFirst = false;  // close without sending anything

    // Each extra header must end in \r\n, because the blank line that ends the headers follows
    // directly. The length is taken from the body: "hello" gives Content-Length: 5.
    static ScriptedReply Status(int status, const std::string& reason, const std::string& body = "",
                                const std::string& extraHeaders = "") {
        return {"HTTP/1.1 " + std::to_string(status) + " " + reason +
                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
                extraHeaders + "\r\n" + body};
    }
};

class ScriptedServer {
public:
    using Script = std::function<ScriptedReply(const ScriptedRequest&)>;

    // sin_port stays 0, so the system picks a free port, which getsockname then reads back.
    // Listening starts before the constructor returns, so a client can connect at once. The thread
    // is started in the body, when every member exists: it uses mutex_ and workers_, which are
    // declared after it.
    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        listen(listenFd_, 128);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~ScriptedServer() {
        stop_ = true;
        // With the acceptor gone no worker can be added. The workers are then joined outside the
        // lock, because Serve takes mutex_ to record its request and would otherwise deadlock. A
        // script that is still running is waited for.
        acceptor_.join();
        close(listenFd_);
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& t : workers) t.join();
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<ScriptedRequest> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    bool ReadRequest(int fd, ScriptedRequest& req) {
        std::string buf;
        char chunk[4096];
        size_t headerEnd;
        while ((headerEnd = buf.find("\r\n\r\n")) == std::string::npos) {
            if (!ReadSome(fd, chunk, sizeof chunk, buf)) return false;
        }
        std::string head = buf.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // "GET /x HTTP/1.1" has its spaces at 3 and 6, so the target starts at 4 and is 6 - 3 - 1
        // = 2 long.
        size_t s1 = first.find(' '), s2 = first.rfind(' ');
        req.method = first.substr(0, s1);
        req.target = first.substr(s1 + 1, s2 - s1 - 1);
        req.version = first.substr(s2 + 1);
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t e = head.find("\r\n", pos);
            if (e == std::string::npos) e = head.size();
            std::string line = head.substr(pos, e - pos);
            size_t c = line.find(':');
            if (c != std::string::npos) {
                std::string name = line.substr(0, c);
                for (auto& ch : name)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                size_t v = line.find_first_not_of(' ', c + 1);
                req.headers[name] = v == std::string::npos ? "" : line.substr(v);
            }
            pos = e + 2;
        }
        size_t length =
            req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
        // Bytes read past the blank line already belong to the body; without a content-length
        // nothing more is awaited.
        req.body = buf.substr(headerEnd + 4);
        while (req.body.size() < length) {
            if (!ReadSome(fd, chunk, sizeof chunk, req.body)) return false;
        }
        return true;
    }

    // Appends what one recv yields; false means the peer closed, the read failed or the server is
    // stopping.
    bool ReadSome(int fd, char* chunk, size_t size, std::string& into) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t n = recv(fd, chunk, size, 0);
            if (n <= 0) return false;
            into.append(chunk, static_cast<size_t>(n));
            return true;
        }
        return false;
    }

    void Serve(int fd) {
        ScriptedRequest req;
        if (ReadRequest(fd, req)) {
            {
                // Recorded before the script runs, so a test can wait for a request that is never
                // answered. The lock is released first, so one slow script holds up no other
                // connection.
                std::lock_guard lock(mutex_);
                requests_.push_back(req);
            }
            ScriptedReply reply = script_(req);
            if (!reply.closeFirst) {
                size_t sent = 0;
                while (sent < reply.raw.size()) {
                    // send may take only part of the bytes. MSG_NOSIGNAL turns a client that has
                    // gone into an error instead of a SIGPIPE that would kill the test process.
                    ssize_t n =
                        send(fd, reply.raw.data() + sent, reply.raw.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
                while (reply.hang && !stop_) {
                    pollfd p{fd, POLLRDHUP, 0};
                    if (poll(&p, 1, 20) > 0) break;  // the client gave up
                }
            }
        }
        close(fd);
    }

    Script script_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<ScriptedRequest> requests_;
};

}  // namespace testsupport
