// lumivale-adserver: serves a data folder as the maker's ad server on loopback.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "AdServer.h"
#include "StateFolder.h"

namespace {

// Fills in the state folder and the error log's place, refusing both inside the data folder.
bool PrepareState(adserver::ServerOptions& options) {
    std::string error;
    auto state = adserver::StateFolder::Prepare(options.state, options.data, error);
    if (!state) {
        std::cerr << "lumivale-adserver: " << error << "\n";
        return false;
    }
    options.state = *state;
    if (options.errorLog.empty()) options.errorLog = options.state / "admobError.jsonl";
    if (adserver::DataFolder::Contains(options.data, options.errorLog)) {
        std::cerr << "lumivale-adserver: the error log " << options.errorLog
                  << " lies inside the data folder\n";
        return false;
    }
    std::cout << "run state in " << options.state.string() << std::endl;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string message;
    auto options = adserver::ServerOptions::Parse({argv + 1, argv + argc}, message);
    if (!options) {
        bool help = message.starts_with("usage");
        (help ? std::cout : std::cerr) << message;
        return help ? 0 : 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(options->data, ec)) {
        std::cerr << "lumivale-adserver: data folder not found: " << options->data << "\n";
        return 2;
    }

    if (!PrepareState(*options)) return 2;

    // Signals are taken by one thread with sigwait, so stopping runs as ordinary code;
    // every other thread (the server's workers included) inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    adserver::AdServer server(*options);
    std::string error;
    if (!server.ReloadFaults(error)) {
        std::cerr << "lumivale-adserver: " << error << "\n";
        return 2;
    }
    int port = server.Bind();
    if (port < 0) {
        std::cerr << "lumivale-adserver: cannot listen on " << options->host << ":" << options->port
                  << "\n";
        return 1;
    }
    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        // A stop that lands before the server has started listening is ignored by the library;
        // repeat it until the serving loop has really ended.
        while (!finished) {
            server.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::cout << "listening on port " << port << std::endl;
    std::cerr << "lumivale-adserver: serving " << options->data.string() << " on http://"
              << options->host << ":" << port << "\n";

    bool ok = server.Run();
    finished = true;
    // Run also ends without a signal if the socket fails; wake the stopper so it can be joined.
    kill(getpid(), SIGTERM);
    stopper.join();
    std::cerr << "lumivale-adserver: stopped\n";
    return ok ? 0 : 1;
}
