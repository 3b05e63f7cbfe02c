/*
 * Chooses the folder the server writes to, either a fresh temporary one or the given path once it
 * is known to lie outside the data folder.
 */
#include "StateFolder.h"

#include "DataFolder.h"

#include <stdlib.h>

namespace adserver {

std::optional<std::filesystem::path> StateFolder::Prepare(const std::filesystem::path& given,
                                                          const std::filesystem::path& data,
                                                          std::string& error) {
    std::error_code ec;
    if (given.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "lumivale-adserver-XXXXXX").string();
        // mkdtemp creates the folder and replaces the X's in place, so `pattern` holds the real
        // name afterwards.
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary state folder from " + pattern;
            return std::nullopt;
        }
        return std::filesystem::path(pattern);
    }
    // Checked before anything is created, so a refused path leaves no new folder inside the data.
    if (DataFolder::Contains(data, given)) {
        error =
            "the state folder " + given.string() + " lies inside the data folder " + data.string();
        return std::nullopt;
    }
    std::filesystem::create_directories(given, ec);
    if (ec || !std::filesystem::is_directory(given, ec)) {
        error = "cannot use the state folder " + given.string();
        return std::nullopt;
    }
    return given;
}

}  // namespace adserver
