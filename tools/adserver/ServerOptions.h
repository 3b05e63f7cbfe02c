#pragma once
// Command-line settings of lumivale-adserver.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace adserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;  // 0 picks a free port
    std::filesystem::path data = "assets/adserver";
    std::filesystem::path state;     // run state (error reports); empty: a new temporary folder
    std::filesystem::path errorLog;  // empty: <state>/admobError.jsonl
    std::size_t errorLogMaxBytes = 1 << 20;  // then the log moves to <log>.1 and starts again
    bool control = true;                     // the /_control endpoints
    int threads = 64;
    int idleSeconds = 5;  // a connection that sends no request is closed after this
    bool quiet = false;

    // Parses argv; on a bad or --help argument returns none and fills `message`.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args,
                                              std::string& message);
    static const char* USAGE;
};

}  // namespace adserver
