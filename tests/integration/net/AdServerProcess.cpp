/*
 * Starts the ad server as a child process, learns its port and state folder from what it prints,
 * and talks to it over HTTP. Both constructors settle the data folder and the arguments, then call
 * Start, which returns once the port is known, the child's output ends or ten seconds have passed.
 * A port still at zero means that start-up failed. Request and SetFault build their address from
 * that port, so they need a started server. Stop ends the child and collects its status.
 */
#include "integration/net/AdServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/http/HttpClient.h"

extern char** environ;

namespace nettest {

std::filesystem::path AdServerProcess::Binary() {
    return std::filesystem::path(LUMIVALE_BINARY_DIR) / "tools/adserver/lumivale-adserver";
}

AdServerProcess::AdServerProcess() {
    dataDir_ = temp_.Path() / "data";
    // Tests overwrite files such as faults.json, so they get a copy and the assets stay as they
    // are.
    std::filesystem::copy(std::filesystem::path(LUMIVALE_ASSET_DIR) / "adserver", dataDir_,
                          std::filesystem::copy_options::recursive);
    Start({"--data", dataDir_.string(), "--port", "0", "--quiet", "--state",
           (temp_.Path() / "state").string()});
}

AdServerProcess::AdServerProcess(const std::filesystem::path& dataDir,
                                 const std::vector<std::string>& extraArgs, bool quiet,
                                 bool ownState)
    : dataDir_(dataDir) {
    std::vector<std::string> args = {"--data", dataDir_.string(), "--port", "0"};
    if (quiet) args.push_back("--quiet");
    // A state folder named by the caller takes the place of the private one, so the option is not
    // passed twice.
    bool named = std::find(extraArgs.begin(), extraArgs.end(), "--state") != extraArgs.end();
    if (ownState && !named) args.insert(args.end(), {"--state", (temp_.Path() / "state").string()});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    Start(args);
}

std::string AdServerProcess::Stderr() const {
    std::ifstream in(temp_.Path() / "stderr.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void AdServerProcess::Start(const std::vector<std::string>& args) {
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of spawned programs. The copy made by dup2 below loses
    // the flag, so the child keeps the pipe as its standard output.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string errFile = (temp_.Path() / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::string bin = Binary().string();
    std::vector<char*> argv{bin.data()};
    // posix_spawn wants writable strings and a null at the end of the list. The pointers refer
    // into this copy, so it must live until the call is done.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, read cannot report the end of output. A server that died
    // at once would then cost the full ten seconds.
    close(out[1]);

    // The server prints "listening on port N" once it accepts connections.
    std::string text;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::smatch m;
    std::regex line("listening on port ([0-9]+)");
    while (pid_ > 0 && std::chrono::steady_clock::now() < end &&
           !std::regex_search(text, m, line)) {
        pollfd p{out[0], POLLIN, 0};
        // Waiting in slices of 100 ms lets the loop check its deadline while the server prints
        // nothing.
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        // A line may arrive in pieces, so the search runs over all the text so far.
        text.append(buf, static_cast<size_t>(n));
    }
    if (std::regex_search(text, m, line)) port_ = std::stoi(m[1]);
    // The loop stops at the port line, so the state line has to be printed before it or arrive in
    // the same read. Otherwise the folder stays empty.
    std::regex state("run state in ([^\n]+)\n");
    if (std::regex_search(text, m, state)) stateDir_ = m[1].str();
    close(out[0]);
}

AdServerProcess::~AdServerProcess() {
    Stop();
}

// Clearing the process id makes a second call return -1, so the destructor may follow an explicit
// Stop. The port is kept, so Started still answers true afterwards.
int AdServerProcess::Stop(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

AdServerProcess::Reply AdServerProcess::Request(const std::string& method, const std::string& path,
                                                const std::string& body) {
    platform::HttpClient client;
    platform::HttpRequestData req{method, BaseUrl() + path, {}, std::nullopt};
    // PUT and POST carry a body even when it is empty, as for the reload request.
    if (!body.empty() || method == "PUT" || method == "POST") req.body = body;
    std::optional<platform::HttpResult> result;
    client.Send(req, [&](platform::HttpResult&& r) { result = std::move(r); });
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!result && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // A timeout gives status 0, which matches no expected HTTP status.
    if (!result) return {0, "", "no answer"};
    return {result->status, result->body, result->error};
}

void AdServerProcess::SetFault(const std::string& endpoint, const nlohmann::json& fault) {
    // Null removes the entry, while an empty object is stored as a fault that does nothing.
    if (fault.is_null())
        Request("DELETE", "/_control/faults/" + endpoint);
    else
        Request("PUT", "/_control/faults/" + endpoint, fault.dump());
}

}  // namespace nettest
