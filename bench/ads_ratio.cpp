// The frame loop while the ad manager's start-up takes a ratio document from the stand-in ad
// server, the path a player's game takes: a headless host, the real ad configuration, Init,
// HTTP from lumivale-adserver on loopback, the file cache. Two documents: a hostile one of
// 1 MB with 100,000 providers, and a valid one of 64 KiB (3 tables of 256 providers).
// Reported per run: the longest frame of the main thread (the freeze a player would see) and
// the longest wait for background work (which a real host never waits for; the headless host
// waits so that such work takes no virtual time).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWork.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/ads/AppAdConfig.h"
#include "game/net/AppInfoLoader.h"
#include "game/net/HttpService.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

fs::path TempDir() {
    static fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "lumivale-bench-ratio-XXXXXX").string();
        return fs::path(mkdtemp(tmpl.data()));
    }();
    return dir;
}

// {"banner": {...}, "interstitial": {...}, "rewardVideo": {...}}, `members` providers per table
// named so that the whole document has about `bytes` bytes.
std::string RatioDocument(size_t members, size_t bytes, size_t tables) {
    size_t perMember = bytes / (members * tables);
    size_t nameLength = perMember > 5 ? perMember - 5 : 1;
    std::string doc = "{";
    const char* names[] = {"banner", "interstitial", "rewardVideo"};
    for (size_t t = 0; t < 3; ++t) {
        doc += std::string(t ? ", \"" : "\"") + names[t] + "\": {";
        size_t count = t < tables ? members : 0;
        for (size_t i = 0; i < count; ++i) {
            std::string id = "p" + std::to_string(i);
            id += std::string(nameLength > id.size() ? nameLength - id.size() : 0, 'x');
            doc += (i ? ",\"" : "\"") + id + "\":1";
        }
        if (t == 1) doc += std::string(count ? ", " : "") + "\"unity\": 100";
        doc += "}";
    }
    return doc + "}";
}

// The stand-in server on a private copy of the demo data, serving `ratio` as the ratio document.
class Server {
public:
    explicit Server(const std::string& ratio) {
        fs::path exe = fs::read_symlink("/proc/self/exe");
        fs::path bin = exe.parent_path().parent_path() / "tools/adserver/lumivale-adserver";
        fs::path data = TempDir() / "data";
        fs::remove_all(data);
        fs::copy(fs::path(LUMIVALE_ASSET_DIR) / "adserver", data, fs::copy_options::recursive);
        std::ofstream(data / "ads/Lumivale/Android/ratio.json", std::ios::binary | std::ios::trunc)
            << ratio;
        int out[2];
        pipe(out);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::vector<std::string> args = {
            bin.string(), "--data", data.string(), "--state", (TempDir() / "state").string(),
            "--port",     "0",      "--quiet"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string text;
        std::smatch m;
        std::regex line("listening on port ([0-9]+)");
        while (!std::regex_search(text, m, line)) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) break;
            char buf[256];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
        if (std::regex_search(text, m, line)) port_ = std::stoi(m[1]);
    }
    ~Server() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    bool Ok() const { return port_ > 0; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

double Micros(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// One start-up against `server`, with an empty cache: frames until every request has ended and
// the cache is written, then a few more.
void OneStart(const Server& server, int run, double& longestFrame, double& longestWait) {
    Nembra::NFileCache::SetRoot(TempDir() / ("cache-" + std::to_string(run)));
    engine::HeadlessHost host(1.0 / 60.0);
    Nembra::HttpService::Configure({});
    Nembra::NembraConst::SetAdsServer(server.BaseUrl());
    Nembra::AppInfoLoader::Reset();
    AdManager::Instance().Init(std::make_shared<AppAdConfig>()).Forget();
    auto settled = [] {
        return Nembra::HttpService::Client().InFlight() == 0 &&
               engine::BackgroundWork::Pending() == 0 &&
               !Nembra::NFileCache::IsWriting("adRatio_cache");
    };
    int after = 30;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while ((!settled() || after-- > 0) && std::chrono::steady_clock::now() < deadline) {
        auto w0 = std::chrono::steady_clock::now();
        engine::BackgroundWork::WaitIdle();
        auto f0 = std::chrono::steady_clock::now();
        host.StepFrame();  // background work is idle: this is the main thread's frame alone
        auto f1 = std::chrono::steady_clock::now();
        longestWait = std::max(longestWait, Micros(f0 - w0));
        longestFrame = std::max(longestFrame, Micros(f1 - f0));
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // real network latency
    }
}

void RunStarts(benchmark::State& state, const std::string& doc) {
    engine::Log::SetEcho(false);
    Server server(doc);
    if (!server.Ok()) return state.SkipWithError("lumivale-adserver did not start");
    std::vector<double> frames, waits;
    int run = 0;
    for (auto _ : state) {
        double frame = 0, wait = 0;
        OneStart(server, run++, frame, wait);
        frames.push_back(frame);
        waits.push_back(wait);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(waits.begin(), waits.end());
    state.counters["doc_bytes"] = static_cast<double>(doc.size());
    state.counters["frame_min_ms"] = frames.front() / 1000;
    state.counters["frame_median_ms"] = frames[frames.size() / 2] / 1000;
    state.counters["frame_max_ms"] = frames.back() / 1000;
    state.counters["bgwait_max_ms"] = waits.back() / 1000;
    Nembra::HttpService::Configure({});
}

void BM_StartWithHostile1MBDocument(benchmark::State& state) {
    RunStarts(state, RatioDocument(100'000, 1'000'000, 1));
}
BENCHMARK(BM_StartWithHostile1MBDocument)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_StartWithValid64KiBDocument(benchmark::State& state) {
    RunStarts(state, RatioDocument(255, 64'500, 3));
}
BENCHMARK(BM_StartWithValid64KiBDocument)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(7);

// The reference in the same run: the same start-up with the demo document (a few hundred bytes).
void BM_StartWithDemoDocument(benchmark::State& state) {
    RunStarts(
        state,
        R"({"banner": {"nop": 100}, "interstitial": {"unity": 100, "adMob": 1000, "selfAds": 1},)"
        R"( "rewardVideo": {"unity": 10000}})");
}
BENCHMARK(BM_StartWithDemoDocument)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
