#pragma once
// Runs the real lumivale-adserver on a free loopback port for a test, serving a private copy
// of the demo data (so fault files and error logs stay out of the source tree).
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/net/NetTestSupport.h"

namespace nettest {

class AdServerProcess {
public:
    // Copies assets/adserver into a temporary folder and starts the server on it.
    AdServerProcess();
    // Starts the server on `dataDir` as it is, with extra arguments.
    explicit AdServerProcess(const std::filesystem::path& dataDir, const std::vector<std::string>& extraArgs = {});
    // Stops the server with SIGTERM and waits for it.
    ~AdServerProcess();

    static std::filesystem::path Binary();
    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& DataDir() const { return dataDir_; }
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
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace nettest
