#include "game/net/NFileCache.h"

#include <deque>
#include <unordered_map>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/task/BackgroundTask.h"
#include "engine/task/Waits.h"
#include "game/net/InFlightSet.h"
#include "platform/services/AtomicFileWriter.h"
#include "platform/services/BlockFileReader.h"
#include "platform/services/FileCreationTime.h"
#include "platform/services/Paths.h"

namespace Nembra {
namespace fs = std::filesystem;
using engine::Log;
using platform::AtomicFileWriter;
using platform::BlockFileReader;
using platform::FileCreationTime;

namespace {

// The platform's temporary-cache folder decides where the game caches; the cache keeps "ads" in it.
fs::path DefaultRoot() {
    return fs::path(platform::Paths::TemporaryCacheDir()) / "ads";
}

struct CacheState {
    std::optional<fs::path> root;
    NFileCache::Clock clock;
    InFlightSet bag;
    // Puts waiting for their turn, per file, in the order they were started. Main thread only.
    std::unordered_map<std::string, std::deque<std::uint64_t>> queues;
    std::uint64_t nextTicket = 1;
};

CacheState& S() {
    static auto& s = *new CacheState;
    return s;
}

std::chrono::system_clock::time_point Now() {
    return S().clock ? S().clock() : std::chrono::system_clock::now();
}

std::string Printable(std::string_view key) {
    std::string out;
    for (char c : key) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

// A key names a file below the root only if no segment climbs out, it does not end at a folder,
// and its file name is not one the writer uses for its temporaries (which sweeps remove).
bool IsSafeKey(std::string_view key) {
    if (key.empty() || key.find('\0') != std::string_view::npos || key.back() == '/') return false;
    auto lastSlash = key.rfind('/');
    std::string_view name = lastSlash == std::string_view::npos ? key : key.substr(lastSlash + 1);
    if (AtomicFileWriter::IsTemporaryName(std::string(name))) return false;
    size_t start = 0;
    while (start <= key.size()) {
        size_t slash = key.find('/', start);
        std::string_view seg = key.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> MapOrLog(std::string_view key) {
    auto file = NFileCache::FileFor(key);
    if (!file)
        Log::Write("NFileCache: refused key \"" + Printable(key) +
                   "\": it names no file inside the cache");
    return file;
}

bool IsExpired(const fs::path& file, int cacheDays) {
    auto created = FileCreationTime::Of(file);
    if (!created) return false;
    auto days = std::chrono::duration_cast<std::chrono::days>(Now() - *created).count();
    return days >= cacheDays;
}

// True when `file` holds a live entry; an expired one is deleted on the way.
bool IsLiveEntry(const fs::path& file, int cacheDays) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    if (cacheDays >= 1 && IsExpired(file, cacheDays)) {
        fs::remove(file, ec);
        return false;
    }
    return true;
}

// One Put's place in its file's line. Leaving the scope (done, failed, or the task's frame
// destroyed) gives the turn to the next Put of the same file.
class WriteTurn {
public:
    explicit WriteTurn(std::string file) : file_(std::move(file)), ticket_(S().nextTicket++) {
        S().queues[file_].push_back(ticket_);
    }
    ~WriteTurn() {
        if (writing_) S().bag.Remove(file_);
        auto it = S().queues.find(file_);
        if (it == S().queues.end()) return;
        std::erase(it->second, ticket_);
        if (it->second.empty()) S().queues.erase(it);
    }
    bool IsMine() const { return S().queues[file_].front() == ticket_ && !S().bag.Contains(file_); }
    void Begin() { writing_ = S().bag.Add(file_); }

private:
    std::string file_;
    std::uint64_t ticket_;
    bool writing_ = false;
};

void ClearDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Log::Write("NFileCache: cannot list " + dir.string() + ": " + ec.message());
        return;
    }
    std::vector<fs::path> folders;
    for (const auto& entry : it) {
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
            folders.push_back(entry.path());
            continue;
        }
        Log::Write("Delete Cache:" + entry.path().string());
        fs::remove(entry.path(), ec);
    }
    for (const auto& f : folders) ClearDirectory(f);
}

}  // namespace

const fs::path& NFileCache::Root() {
    if (!S().root) S().root = DefaultRoot();
    return *S().root;
}

void NFileCache::SetRoot(fs::path root) {
    S().root = std::move(root);
}

void NFileCache::SetClock(Clock clock) {
    S().clock = std::move(clock);
}

std::optional<fs::path> NFileCache::FileFor(std::string_view key) {
    if (!IsSafeKey(key)) return std::nullopt;
    std::string root = Root().string();
    fs::path file = key.front() == '/' ? fs::path(root + std::string(key))
                                       : fs::path(root + "/" + std::string(key));
    // Belt and braces: whatever the key, the file must lie strictly below the root.
    auto rel = file.lexically_normal().lexically_relative(Root().lexically_normal());
    if (rel.empty() || *rel.begin() == ".." || rel == ".") return std::nullopt;
    return file;
}

bool NFileCache::IsWriting(std::string_view path) {
    auto file = FileFor(path);
    return file && S().bag.Contains(file->string());
}

std::optional<Bytes> NFileCache::GetNow(std::string_view path, int cacheDays,
                                        std::size_t maxBytes) {
    auto file = MapOrLog(path);
    if (!file || !IsLiveEntry(*file, cacheDays)) return std::nullopt;
    return BlockFileReader::ReadAll(*file, maxBytes);
}

std::optional<std::string> NFileCache::GetStringNow(std::string_view path, int cacheDays,
                                                    std::size_t maxBytes) {
    auto bytes = GetNow(path, cacheDays, maxBytes);
    if (!bytes) return std::nullopt;
    return ToText(*bytes);
}

engine::Task<std::optional<Bytes>> NFileCache::Get(std::string path, int cacheDays,
                                                   Producer CreateIfNotExists) {
    auto file = MapOrLog(path);
    if (file && IsLiveEntry(*file, cacheDays)) {
        // Named locals, not temporaries, around co_await: g++ 12 mishandles temporaries there.
        // The bytes travel behind a pointer: awaiting a task copies its value.
        using Shared = std::shared_ptr<std::optional<Bytes>>;
        std::function<Shared()> read = [f = *file] {
            return std::make_shared<std::optional<Bytes>>(BlockFileReader::ReadAll(f));
        };
        auto reading = engine::RunInBackground<Shared>(std::move(read));
        Shared data = co_await reading;
        if (*data) co_return std::move(*data);  // a file that vanished meanwhile counts as a miss
    }
    if (!CreateIfNotExists) co_return std::nullopt;
    auto producing = CreateIfNotExists();
    std::optional<Bytes> produced = co_await producing;
    if (!produced) co_return std::nullopt;
    auto writing = Put(path, *produced);
    co_await writing;
    co_return produced;
}

engine::Task<void> NFileCache::Put(std::string path, Bytes data) {
    auto file = MapOrLog(path);
    if (!file) co_return;
    WriteTurn turn(file->string());
    std::function<bool()> myTurn = [&turn] { return turn.IsMine(); };
    auto waiting = engine::WaitUntil(std::move(myTurn));
    co_await waiting;
    turn.Begin();
    std::optional<std::string> error;
    try {
        std::function<std::optional<std::string>()> write = [f = *file, data = std::move(data)] {
            return AtomicFileWriter::Write(f, data);
        };
        auto writing = engine::RunInBackground<std::optional<std::string>>(std::move(write));
        error = co_await writing;
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error) Log::Write("NFileCache: " + *error);
}

engine::Task<void> NFileCache::PutString(std::string path, std::string_view str) {
    return Put(std::move(path), ToBytes(str));
}

void NFileCache::ClearAllCache() {
    ClearDirectory(Root());
}

void NFileCache::SweepStaleTemporaries() {
    engine::BackgroundWork::Run(
        [root = Root()] {
            for (const auto& f : AtomicFileWriter::SweepStale(root))
                Log::Write("NFileCache: removed " + f.string() +
                           ", left by a writer that no longer runs");
        },
        [] {});
}

}  // namespace Nembra
