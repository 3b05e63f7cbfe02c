/*
 * Builds the settings from the command line: parsing starts from the struct's defaults, overwrites
 * what the arguments name and stops at the first one it cannot take. Help and errors leave by the
 * same route, an empty result plus a text, which main tells apart by how the text starts.
 */
#include "ServerOptions.h"

#include <charconv>

namespace adserver {
namespace {

bool ToInt(const std::string& s, int& out, int min, int max) {
    // from_chars accepts no leading blank or plus sign, and the end check refuses trailing text
    // such as "80x". `out` may already hold an out-of-range number when this returns false; Parse
    // then drops the whole struct.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= min && out <= max;
}

}  // namespace

// Must keep starting with "usage": main prints such a message to stdout and exits with 0. The
// defaults quoted here repeat the struct's initialisers, so change both together.
const char* ServerOptions::USAGE =
    "usage: lumivale-adserver [--data DIR] [--state DIR] [--port N] [--host ADDR]\n"
    "                         [--error-log FILE] [--error-log-max BYTES] [--threads N]\n"
    "                         [--idle-timeout S] [--no-control] [--quiet]\n"
    "  --data DIR             folder served, read only (default assets/adserver)\n"
    "  --state DIR            folder for what the server writes (default: a new temporary\n"
    "                         folder, printed at start-up)\n"
    "  --port N               port to listen on (default 8765); 0 picks a free one and prints it\n"
    "  --host ADDR            address to bind (default 127.0.0.1)\n"
    "  --error-log FILE       where POST /admobError reports go (default STATE/admobError.jsonl)\n"
    "  --error-log-max BYTES  size at which the error log moves to FILE.1 (default 1048576)\n"
    "  --threads N            requests served at once (default 64)\n"
    "  --idle-timeout S       seconds a connection may wait before sending its request (default "
    "5)\n"
    "  --no-control           turn off the /_control endpoints\n"
    "  --quiet                no access log on stderr\n";

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args,
                                                  std::string& message) {
    ServerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--data --quiet" names a folder
        // "--quiet". With nothing left it returns false and the chain runs on to the last branch.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        int maxBytes = 0;
        if (a == "--help" || a == "-h") {
            message = USAGE;
            return std::nullopt;
        } else if (a == "--data" && value(v)) {
            o.data = v;
        } else if (a == "--port" && value(v) && ToInt(v, o.port, 0, 65535)) {
        } else if (a == "--host" && value(v)) {
            o.host = v;
        } else if (a == "--state" && value(v)) {
            o.state = v;
        } else if (a == "--error-log" && value(v)) {
            o.errorLog = v;
        } else if (a == "--error-log-max" && value(v) && ToInt(v, maxBytes, 1024, 1 << 30)) {
            o.errorLogMaxBytes = static_cast<std::size_t>(maxBytes);
        } else if (a == "--idle-timeout" && value(v) && ToInt(v, o.idleSeconds, 1, 3600)) {
        } else if (a == "--threads" && value(v) && ToInt(v, o.threads, 1, 1024)) {
        } else if (a == "--no-control") {
            o.control = false;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            // A missing or out-of-range value ends here too: "--port 70000" reports '--port',
            // because `a` still refers to the option after `i` has moved on.
            message = "lumivale-adserver: bad argument '" + a + "'\n" + USAGE;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace adserver
