/*
 * Watches all parked sockets from one thread with a single poll call. Park adds a guest and writes
 * to a pipe, which ends the current poll so that the next round includes the newcomer. Run then
 * sorts the guests into ready, expired and staying, closes the expired ones and hands the ready
 * ones to the callback. Leaving guests_ under the mutex is what passes a socket on, so it has one
 * owner at a time.
 */
#include "IdleRoom.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace adserver {
namespace {

void CloseConnection(socket_t sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

// The longest the thread sleeps, so it notices a stop even if a wake-up got lost.
constexpr std::chrono::milliseconds kMaxSleep(200);

}  // namespace

IdleRoom::IdleRoom(std::function<void(socket_t, int)> wake) : wake_(std::move(wake)) {
    // Non-blocking at both ends: the drain loop must end when the pipe is empty, and Wake, called
    // with the mutex held, must not stall on a full one. Without a pipe, poll ignores the -1 and a
    // new guest is noticed after kMaxSleep at the latest.
    if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) wakeFds_[0] = wakeFds_[1] = -1;
    thread_ = std::thread([this] { Run(); });
}

IdleRoom::~IdleRoom() {
    Stop();
    for (int fd : wakeFds_)
        if (fd >= 0) ::close(fd);
}

void IdleRoom::Park(socket_t sock, std::chrono::milliseconds limit, int keepAliveLeft) {
    {
        std::lock_guard lock(mutex_);
        if (!stopped_) {
            guests_.push_back({sock, std::chrono::steady_clock::now() + limit, keepAliveLeft});
            Wake();
            return;
        }
    }
    CloseConnection(sock);
}

void IdleRoom::Stop() {
    std::vector<Guest> left;
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
        left.swap(guests_);
        Wake();
    }
    // Joined before the sockets are closed, so the thread is not polling descriptors that are
    // being closed. Stop must not be called from the wake callback, as a thread cannot join
    // itself.
    if (thread_.joinable()) thread_.join();
    for (const Guest& g : left) CloseConnection(g.sock);
}

size_t IdleRoom::Waiting() const {
    std::lock_guard lock(mutex_);
    return guests_.size();
}

void IdleRoom::Wake() const {
    char byte = 1;
    if (wakeFds_[1] >= 0) (void)!::write(wakeFds_[1], &byte, 1);
}

void IdleRoom::Run() {
    for (;;) {
        std::vector<pollfd> fds{{wakeFds_[0], POLLIN, 0}};
        auto now = std::chrono::steady_clock::now();
        auto sleep = kMaxSleep;
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            for (const Guest& g : guests_) {
                fds.push_back({g.sock, POLLIN, 0});
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(g.deadline - now);
                // Shrinks the sleep to the nearest deadline: 120 ms left gives 120, 500 leaves it
                // at 200, and an overdue guest gives 0.
                sleep = std::clamp(left, std::chrono::milliseconds(0), sleep);
            }
        }
        ::poll(fds.data(), fds.size(), static_cast<int>(sleep.count()));
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(wakeFds_[0], drain, sizeof drain) > 0) {
            }
        }
        std::vector<Guest> ready, expired;
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            now = std::chrono::steady_clock::now();
            // Only this thread removes guests and Park appends, so the first guests are still
            // the ones polled, in the same order.
            std::vector<Guest> staying;
            for (size_t i = 0; i < guests_.size(); ++i) {
                const Guest& g = guests_[i];
                // Entry 0 of fds is the pipe, so guest i sits at i + 1. A guest parked during the
                // poll has no entry yet and waits for the next round.
                bool polled = i + 1 < fds.size();
                // Any event counts, a hang-up included, and it wins over a deadline that has
                // passed meanwhile.
                if (polled && fds[i + 1].revents != 0)
                    ready.push_back(g);
                else if (now >= g.deadline)
                    expired.push_back(g);
                else
                    staying.push_back(g);
            }
            guests_.swap(staying);
        }
        // Done after the lock is released, so the callback does not hold up Park or Waiting.
        for (const Guest& g : expired) CloseConnection(g.sock);
        for (const Guest& g : ready) wake_(g.sock, g.keepAliveLeft);
    }
}

}  // namespace adserver
