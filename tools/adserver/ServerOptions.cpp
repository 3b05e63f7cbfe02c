#include "ServerOptions.h"

#include <charconv>

namespace adserver {
namespace {

bool ToInt(const std::string& s, int& out, int min, int max) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= min && out <= max;
}

}  // namespace

const char* ServerOptions::USAGE =
    "usage: lumivale-adserver [--data DIR] [--port N] [--host ADDR] [--error-log FILE]\n"
    "                         [--threads N] [--no-control] [--quiet]\n"
    "  --data DIR        folder served (default assets/adserver); layout in tools/adserver/README.md\n"
    "  --port N          port to listen on (default 8765); 0 picks a free one and prints it\n"
    "  --host ADDR       address to bind (default 127.0.0.1)\n"
    "  --error-log FILE  where POST /admobError reports go (default DIR/admobError.jsonl)\n"
    "  --threads N       connections served at once (default 64)\n"
    "  --no-control      turn off the /_control endpoints\n"
    "  --quiet           no access log on stderr\n";

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& message) {
    ServerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            message = USAGE;
            return std::nullopt;
        } else if (a == "--data" && value(v)) {
            o.data = v;
        } else if (a == "--port" && value(v) && ToInt(v, o.port, 0, 65535)) {
        } else if (a == "--host" && value(v)) {
            o.host = v;
        } else if (a == "--error-log" && value(v)) {
            o.errorLog = v;
        } else if (a == "--threads" && value(v) && ToInt(v, o.threads, 1, 1024)) {
        } else if (a == "--no-control") {
            o.control = false;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            message = "lumivale-adserver: bad argument '" + a + "'\n" + USAGE;
            return std::nullopt;
        }
    }
    if (o.errorLog.empty()) o.errorLog = o.data / "admobError.jsonl";
    return o;
}

}  // namespace adserver
