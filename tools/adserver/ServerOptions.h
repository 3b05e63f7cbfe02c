#pragma once
// Command-line settings of lumivale-adserver.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace adserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;                        // 0 picks a free port
    std::filesystem::path data = "assets/adserver";
    std::filesystem::path errorLog;         // empty: <data>/admobError.jsonl
    bool control = true;                    // the /_control endpoints
    int threads = 64;
    bool quiet = false;

    // Parses argv; on a bad or --help argument returns none and fills `message`.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& message);
    static const char* USAGE;
};

}  // namespace adserver
