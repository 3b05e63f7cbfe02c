/*
 * Loads a file into one buffer with readv, treating the size from fstat as a first guess and the
 * zero-byte read as the real end. A missing file gives nullopt, while other open or read errors
 * and oversized files throw after the descriptor is closed.
 */
#include "platform/services/BlockFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace platform {
namespace {

std::system_error Failure(const char* what, const std::filesystem::path& file) {
    return std::system_error(errno, std::generic_category(),
                             std::string(what) + " " + file.string());
}

}  // namespace

std::optional<FileBytes> BlockFileReader::ReadAll(const std::filesystem::path& file,
                                                  std::size_t maxBytes) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw Failure("cannot open", file);
    }
    struct stat st {};
    // A failed fstat or a reported size of 0 just means starting with a single block; the loop
    // still reads whatever is there.
    std::size_t expected =
        ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    if (expected > maxBytes) {
        ::close(fd);
        throw std::length_error(file.string() + " holds " + std::to_string(expected) +
                                " bytes, more than the " + std::to_string(maxBytes) + " allowed");
    }
    // Read straight into the result, block by block, until a read returns nothing (the file
    // may have grown or shrunk since fstat).
    FileBytes out(expected + BLOCK_SIZE);
    // The spare block leaves room for the read that finds the end. A 10000-byte file gets 14096
    // bytes: the first call can offer three blocks and fill 10000, and the 4096 left hold the
    // final empty read without a resize.
    std::size_t filled = 0;
    for (;;) {
        // Keeps at least one whole block free, so `count` is at least 1 and a zero result from
        // readv means end of file.
        if (out.size() - filled < BLOCK_SIZE) out.resize(out.size() + BLOCK_SIZE * BLOCKS_PER_CALL);
        std::size_t count = std::min(BLOCKS_PER_CALL, (out.size() - filled) / BLOCK_SIZE);
        iovec blocks[BLOCKS_PER_CALL];
        for (std::size_t i = 0; i < count; ++i) {
            blocks[i].iov_base = out.data() + filled + i * BLOCK_SIZE;
            blocks[i].iov_len = BLOCK_SIZE;
        }
        ssize_t n = ::readv(fd, blocks, static_cast<int>(count));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Built before close, because Failure reads errno and close may change it.
            auto e = Failure("cannot read", file);
            ::close(fd);
            throw e;
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
        if (filled > maxBytes) {  // grew while we read
            ::close(fd);
            throw std::length_error(file.string() + " grew past " + std::to_string(maxBytes) +
                                    " bytes");
        }
    }
    ::close(fd);
    // Cuts off the unused tail, leaving just the bytes read.
    out.resize(filled);
    return out;
}

}  // namespace platform
