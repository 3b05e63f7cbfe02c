/*
 * Numbers paths 1, 2, 3 and so on in order of first request, under one mutex. Entries are only
 * added, which is what keeps numbers and returned references valid.
 */
#include "engine/render/PictureIds.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<std::string_view, std::uint32_t> ids;  // views into `paths`
    std::deque<std::string> paths;  // by number - 1; a deque keeps them where they are
};

Table& T() {
    static auto& t = *new Table;
    return t;
}

}  // namespace

std::uint32_t PictureIds::Of(std::string_view path) {
    if (path.empty()) return 0;
    Table& t = T();
    std::lock_guard lock(t.mutex);
    if (auto it = t.ids.find(path); it != t.ids.end()) return it->second;
    // The map key must view this stored copy, since the caller's buffer may be gone after the
    // call.
    const std::string& kept = t.paths.emplace_back(path);
    // Taken after the append, so the first path gets 1 and 0 stays free for no path.
    const auto id = static_cast<std::uint32_t>(t.paths.size());
    t.ids.emplace(kept, id);
    return id;
}

const std::string& PictureIds::PathOf(std::uint32_t id) {
    static const std::string none;
    Table& t = T();
    std::lock_guard lock(t.mutex);
    return id == 0 || id > t.paths.size() ? none : t.paths[id - 1];
}

std::size_t PictureIds::Count() {
    Table& t = T();
    std::lock_guard lock(t.mutex);
    return t.paths.size();
}

}  // namespace engine
