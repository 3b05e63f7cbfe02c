/*
 * Writes the bytes to a new temporary file beside the target and renames it over the target as the
 * last step. Write goes through folders, temporary, WriteAll, close and rename in that order. A
 * failure once the temporary exists unlinks it and comes back as text.
 */
#include "game/net/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace Nembra {
namespace {

std::string TempName(const std::filesystem::path& file) {
    // Unique per process and per call, so two writers of one file never share a temporary.
    static std::atomic<unsigned long> counter{0};
    return "." + file.filename().string() + AtomicFileWriter::TEMP_MARK + std::to_string(getpid()) + "-" +
           std::to_string(counter++);
}

std::string Reason(const std::string& what, const std::filesystem::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}

// Loops because writev may take fewer bytes than offered; the blocks are then rebuilt from the new
// offset. With 10000 bytes the first call offers 4096, 4096 and 1808; if 5000 are taken, the next
// offers 4096 and 904. On failure err holds the errno value.
bool WriteAll(int fd, const Bytes& data, const std::function<void(std::size_t)>& afterBlock, int& err) {
    std::size_t done = 0;
    while (done < data.size()) {
        iovec blocks[AtomicFileWriter::BLOCKS_PER_CALL];
        int count = 0;
        for (std::size_t at = done; at < data.size() && count < static_cast<int>(AtomicFileWriter::BLOCKS_PER_CALL);
             at += AtomicFileWriter::BLOCK_SIZE, ++count) {
            blocks[count].iov_base = const_cast<std::uint8_t*>(data.data() + at);
            blocks[count].iov_len = std::min(AtomicFileWriter::BLOCK_SIZE, data.size() - at);
        }
        ssize_t w = ::writev(fd, blocks, count);
        if (w < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<std::size_t>(w);
        if (afterBlock) afterBlock(done);
    }
    return true;
}

}  // namespace

std::optional<std::string> AtomicFileWriter::Write(const std::filesystem::path& file, const Bytes& data,
                                                   const std::function<void(std::size_t)>& afterBlock) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create directory " + file.parent_path().string() + ": " + ec.message();

    // Kept in the target's own folder because rename cannot move a file across file systems.
    std::filesystem::path temp = file.parent_path() / TempName(file);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Reason("cannot create", temp, errno);
    int err = 0;
    bool ok = WriteAll(fd, data, afterBlock, err);
    // close can be the first to report a failed write, so its error also stops the rename. An
    // earlier error from WriteAll is kept as the reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return Reason("cannot replace", file, errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Reason("cannot write", file, err);
    }
    return std::nullopt;
}

bool AtomicFileWriter::IsTemporaryName(const std::string& name) {
    return name.starts_with(".") && name.find(TEMP_MARK) != std::string::npos;
}

}  // namespace Nembra
