#pragma once
// The full paths of the cache files being written right now. Thread-safe.
#include <mutex>
#include <string>
#include <unordered_set>

namespace Nembra {

class InFlightSet {
public:
    // Adds `path`; false if it was already there.
    bool Add(const std::string& path) {
        std::lock_guard lock(mutex_);
        return paths_.insert(path).second;
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        paths_.erase(path);
    }
    bool Contains(const std::string& path) const {
        std::lock_guard lock(mutex_);
        return paths_.contains(path);
    }
    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return paths_.size();
    }

private:
    mutable std::mutex mutex_;
    std::unordered_set<std::string> paths_;
};

}  // namespace Nembra
