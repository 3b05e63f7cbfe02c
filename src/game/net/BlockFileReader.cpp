/*
 * Appends block after block until read returns 0, so the size need not be known beforehand. A
 * missing file is an ordinary outcome and gives none; other errors are thrown.
 */
#include "game/net/BlockFileReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Nembra {
namespace {

std::system_error Failure(const char* what, const std::filesystem::path& file) {
    return std::system_error(errno, std::generic_category(), std::string(what) + " " + file.string());
}

}  // namespace

std::optional<Bytes> BlockFileReader::ReadAll(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw Failure("cannot open", file);
    }
    Bytes out;
    std::uint8_t block[BLOCK_SIZE];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Built before close, which may overwrite the errno that Failure reads.
            auto e = Failure("cannot read", file);
            ::close(fd);
            throw e;
        }
        if (n == 0) break;
        out.insert(out.end(), block, block + n);
    }
    ::close(fd);
    return out;
}

}  // namespace Nembra
