#pragma once
// Runs the real lumivale-adserver on a free loopback port for a test, serving a private copy
// of the demo data, with its run state (the error reports) in a private folder too. What the
// server writes on stderr (its access log, unless quiet) goes to a file the test can read.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/net/NetTestSupport.h"

namespace nettest {

class AdServerProcess {
public:
    // Copies assets/adserver into a temporary folder and starts the server on it.
    AdServerProcess();
    // Starts the server on `dataDir` as it is, with extra arguments; a private state folder
    // unless the arguments name one (or `ownState` is false: the server then makes its own).
    explicit AdServerProcess(const std::filesystem::path& dataDir,
                             const std::vector<std::string>& extraArgs = {}, bool quiet = true,
                             bool ownState = true);
    // Stops the server with SIGTERM and waits for it.
    ~AdServerProcess();

    static std::filesystem::path Binary();
    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    // The state folder the server announced at start-up.
    const std::filesystem::path& StateDir() const { return stateDir_; }
    // Everything the server wrote on stderr so far.
    std::string Stderr() const;
    // Sends SIGTERM and returns the exit status (as from waitpid), or -1.
    int Stop(int signal = 15);

    // Sets (or, with null, clears) the fault of one endpoint through the control endpoint.
    void SetFault(const std::string& endpoint, const nlohmann::json& fault);
    // A blocking request for test set-up and checks (not the client under test).
    struct Reply {
        long status = 0;
        std::string body;
        std::string error;
    };
    Reply Request(const std::string& method, const std::string& path, const std::string& body = "");

private:
    void Start(const std::vector<std::string>& args);

    TempDir temp_;
    std::filesystem::path dataDir_;
    std::filesystem::path stateDir_;
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace nettest
