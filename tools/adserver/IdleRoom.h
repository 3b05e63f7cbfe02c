#pragma once
// Connections that are open but have sent nothing yet wait here, all watched by one thread, not
// each on a worker of its own: a crowd of half-open connections then costs no workers, and each
// is closed once it has idled past its limit. A connection that sends bytes goes back to the
// workers.
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace adserver {

class IdleRoom {
public:
    // `wake` runs on the room's thread for each connection that has something to read (or
    // closed); it takes the socket over.
    explicit IdleRoom(std::function<void(socket_t, int keepAliveLeft)> wake);
    ~IdleRoom();
    IdleRoom(const IdleRoom&) = delete;
    IdleRoom& operator=(const IdleRoom&) = delete;

    // Takes `sock` over until it becomes readable or `limit` passes (then it is closed). After
    // Stop, the socket is closed at once.
    void Park(socket_t sock, std::chrono::milliseconds limit, int keepAliveLeft);
    // Closes every waiting connection and ends the thread. Later Park calls close their socket.
    void Stop();
    // Connections waiting now.
    size_t Waiting() const;

private:
    struct Guest {
        socket_t sock;
        std::chrono::steady_clock::time_point deadline;
        int keepAliveLeft;
    };
    void Run();
    void Wake() const;

    std::function<void(socket_t, int)> wake_;
    mutable std::mutex mutex_;
    std::vector<Guest> guests_;
    bool stopped_ = false;
    int wakeFds_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace adserver
