#pragma once
// Where the server writes what it keeps of a run (the error reports): a folder of its own,
// never the data folder, which may be a checkout's assets and is read only to the server.
#include <filesystem>
#include <optional>
#include <string>

namespace adserver {

class StateFolder {
public:
    // The folder to use: `given` (created if missing), or a new temporary folder when `given`
    // is empty. None, with the reason in `error`, when it cannot be made or lies inside `data`.
    static std::optional<std::filesystem::path> Prepare(const std::filesystem::path& given,
                                                        const std::filesystem::path& data,
                                                        std::string& error);
};

}  // namespace adserver
