/*
 * Write takes the bytes through a uniquely named temporary, a flush, a rename over the target and
 * a flush of the folder, in that order. Helpers report failure through an errno value, which Write
 * turns into a message after unlinking the temporary. The process id that TempName puts into the
 * name is what SweepStale later reads back to decide whether the writer is still alive.
 */
#include "platform/services/AtomicFileWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace platform {
namespace {

std::string TempName() {
    // Unique per process and per call, so two writers of one file never share a temporary.
    static std::atomic<unsigned long> counter{0};
    return AtomicFileWriter::TEMP_PREFIX + std::to_string(getpid()) + "-" +
           std::to_string(counter++);
}

std::string Reason(const std::string& what, const std::filesystem::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}

// Gathers up to 16 blocks per writev. For 70000 bytes the first call offers 65536; if all are
// taken, the second offers the remaining 4464 as blocks of 4096 and 368. Empty data makes no call
// at all and succeeds.
bool WriteAll(int fd, const FileBytes& data, const std::function<void(std::size_t)>& afterBlock,
              int& err) {
    std::size_t done = 0;
    while (done < data.size()) {
        iovec blocks[AtomicFileWriter::BLOCKS_PER_CALL];
        int count = 0;
        for (std::size_t at = done;
             at < data.size() && count < static_cast<int>(AtomicFileWriter::BLOCKS_PER_CALL);
             at += AtomicFileWriter::BLOCK_SIZE, ++count) {
            blocks[count].iov_base = const_cast<std::uint8_t*>(data.data() + at);
            blocks[count].iov_len = std::min(AtomicFileWriter::BLOCK_SIZE, data.size() - at);
        }
        ssize_t w = ::writev(fd, blocks, count);
        if (w < 0) {
            // Interrupted by a signal before anything was written: `done` is unchanged, so the
            // same blocks are offered again.
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        // writev may take fewer bytes than offered. The next pass rebuilds the blocks from `done`,
        // which need not be a multiple of BLOCK_SIZE.
        done += static_cast<std::size_t>(w);
        if (afterBlock) afterBlock(done);
    }
    return true;
}

// Writes, flushes and closes the temporary; false with `err` set on any failure.
bool WriteTemporary(const std::filesystem::path& temp, const FileBytes& data,
                    const std::function<void(std::size_t)>& afterBlock, int& err) {
    // O_EXCL makes the open fail if the name already exists, so an existing file is not written
    // into.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    // Without the flush a power cut after the rename can leave a renamed but empty entry.
    bool ok = WriteAll(fd, data, afterBlock, err);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // The descriptor is closed on failure too, but a close error is recorded only when nothing
    // failed earlier, so `err` keeps the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    return ok;
}

// Makes the rename itself durable. A folder that cannot be flushed changes nothing for readers.
void FlushFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The writer's process id in a temporary's name, or 0.
pid_t WriterOf(const std::string& name) {
    if (!AtomicFileWriter::IsTemporaryName(name)) return 0;
    const char* first = name.data() + std::strlen(AtomicFileWriter::TEMP_PREFIX);
    long pid = 0;
    // Parsing stops at the second dash: ".tmp-123-4" gives 123. A number too large for long leaves
    // pid at 0, which SweepStale skips.
    std::from_chars(first, name.data() + name.size(), pid);
    return static_cast<pid_t>(pid);
}

bool IsRunning(pid_t pid) {
    // Signal 0 delivers nothing and just tests that the process exists. EPERM means it exists but
    // may not be signalled by us, so it counts as running.
    return pid == getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::optional<std::string> AtomicFileWriter::Write(
    const std::filesystem::path& file, const FileBytes& data,
    const std::function<void(std::size_t)>& afterBlock) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create directory " + file.parent_path().string() + ": " + ec.message();

    std::filesystem::path temp = file.parent_path() / TempName();
    int err = 0;
    if (!WriteTemporary(temp, data, afterBlock, err)) {
        ::unlink(temp.c_str());
        return Reason("cannot write", file, err);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        err = errno;
        ::unlink(temp.c_str());
        return Reason("cannot replace", file, err);
    }
    FlushFolder(file.parent_path());
    return std::nullopt;
}

bool AtomicFileWriter::IsTemporaryName(const std::string& name) {
    // ".tmp-" digits "-" digits, nothing else.
    std::string_view rest(name);
    if (!rest.starts_with(TEMP_PREFIX)) return false;
    rest.remove_prefix(std::strlen(TEMP_PREFIX));
    auto dash = rest.find('-');
    auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The tail after the first dash must be digits alone, so ".tmp-12-3" passes while ".tmp-12-"
    // and ".tmp-12-3-4" do not.
    return dash != std::string_view::npos && digits(rest.substr(0, dash)) &&
           digits(rest.substr(dash + 1));
}

std::vector<std::filesystem::path> AtomicFileWriter::SweepStale(
    const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    // The error_code forms keep the walk from throwing on file system errors. A folder that cannot
    // be opened gives an empty result, and an error midway ends the sweep with the files removed
    // so far.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        pid_t writer = WriterOf(it->path().filename().string());
        // Zero and negative ids must not reach kill, where they address process groups instead of
        // one process.
        if (writer <= 0 || IsRunning(writer)) continue;
        if (std::filesystem::remove(it->path(), entryError)) removed.push_back(it->path());
    }
    return removed;
}

}  // namespace platform
