// Service-client figures: the file cache beside cp, a loopback GET beside the curl command,
// and the longest frame while 50 requests are in flight.
#include <benchmark/benchmark.h>
#include <fcntl.h>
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
#include <vector>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpService.h"
#include "game/net/NFileCache.h"

// Times the net client's work in whole host frames, with outside commands run on the same 1 MiB
// payload as yardsticks. Run spawns those commands and also the server, whose constructor reads
// the port from its output; the benchmarks then build their URLs from that port. The client
// benchmarks start tasks and step a HeadlessHost until they complete, so their times include the
// frames spent waiting. Scratch files share one temporary directory per process, and a Server has
// to outlive the requests sent to it.
extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr size_t MIB = 1 << 20;

// The static's initialiser runs once, so every caller in the process gets the same directory.
// mkdtemp replaces the X's inside tmpl itself, which is why it needs a writable string.
fs::path TempDir() {
    static fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "lumivale-bench-net-XXXXXX").string();
        return fs::path(mkdtemp(tmpl.data()));
    }();
    return dir;
}

// As 131 is odd, the low byte takes all 256 values before it repeats: 7, 138, then 13 (269 - 256).
// The content is the same on each call.
Nembra::Bytes Payload() {
    Nembra::Bytes b(MIB);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 131 + 7);
    return b;
}

// The result has two meanings. Without stdoutFd the call blocks until the child ends and returns
// its raw wait status; with it, the call returns the running child's pid at once, and the caller
// must close the descriptor and reap the child.
int Run(std::vector<std::string> args, int* stdoutFd = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int out[2] = {-1, -1};
    if (stdoutFd) {
        // Close-on-exec keeps both pipe ends out of the new program; the copy that dup2 puts on
        // stdout doesn't inherit the flag, so it stays open there.
        pipe2(out, O_CLOEXEC);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    }
    // These pointers lead into the strings of args, so args must not change before the spawn. The
    // list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // A bare name such as cp is looked up on PATH, while the server's name holds slashes and is
    // used as a path.
    posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (stdoutFd) {
        // While the parent held a write end, its reads would never see end of file, even after the
        // child had exited.
        close(out[1]);
        *stdoutFd = out[0];
        return pid;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The stand-in server on a private copy of the demo data plus a 1 MiB image.
class Server {
public:
    Server() {
        fs::path exe = fs::read_symlink("/proc/self/exe");
        fs::path bin = exe.parent_path().parent_path() / "tools/adserver/lumivale-adserver";
        data_ = TempDir() / "data";
        // Each Server in the process uses this same directory, and fs::copy without an overwrite
        // option reports an error for a file that already exists.
        fs::remove_all(data_);
        fs::copy(fs::path(LUMIVALE_ASSET_DIR) / "adserver", data_, fs::copy_options::recursive);
        auto bytes = Payload();
        // The temporary stream closes at the end of this statement, so the image is complete on
        // disk before the server starts.
        std::ofstream(data_ / "images/big.png", std::ios::binary)
            .write(reinterpret_cast<char*>(bytes.data()), bytes.size());
        int fd = -1;
        pid_ = Run({bin.string(), "--data", data_.string(), "--state",
                    (TempDir() / "state").string(), "--port", "0", "--quiet"},
                   &fd);
        // Output may arrive in pieces, so it is gathered and searched again after each read. Five
        // seconds without output, end of file or a read error ends the wait and leaves port_ at 0,
        // which Ok() reports.
        std::string text;
        std::smatch m;
        std::regex line("listening on port ([0-9]+)");
        while (!std::regex_search(text, m, line)) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) break;
            char buf[256];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
        }
        close(fd);
        if (std::regex_search(text, m, line)) port_ = std::stoi(m[1]);
    }
    ~Server() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    bool Ok() const { return port_ > 0; }

private:
    fs::path data_;
    int pid_ = -1;
    int port_ = 0;
};

template <class T>
void Drive(engine::HeadlessHost& host, const engine::Task<T>& t) {
    while (!t.IsCompleted()) host.StepFrame();
}

void BM_CachePutThenGet_1MiB(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::HeadlessHost host;
    Nembra::NFileCache::SetRoot(TempDir() / "cache");
    auto data = Payload();
    for (auto _ : state) {
        auto put = Nembra::NFileCache::Put("/img/big.png", data);
        Drive(host, put);
        auto get = Nembra::NFileCache::Get("/img/big.png");
        Drive(host, get);
        auto bytes = get.GetResult();
        if (!bytes || bytes->size() != MIB) state.SkipWithError("cache lost the entry");
    }
    // Counts the payload once per iteration, although it is both stored and fetched.
    state.SetBytesProcessed(state.iterations() * MIB);
}
BENCHMARK(BM_CachePutThenGet_1MiB)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CpCommand_1MiB(benchmark::State& state) {
    fs::path src = TempDir() / "cp-src.bin", dst = TempDir() / "cp-dst.bin";
    auto data = Payload();
    std::ofstream(src, std::ios::binary).write(reinterpret_cast<char*>(data.data()), data.size());
    for (auto _ : state) Run({"cp", src.string(), dst.string()});
    state.SetBytesProcessed(state.iterations() * MIB);
}
// The copying happens in a child process, whose CPU time isn't the benchmark thread's, so wall
// time is the figure to compare.
BENCHMARK(BM_CpCommand_1MiB)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HttpGet_1MiB_Loopback(benchmark::State& state) {
    Server server;
    if (!server.Ok()) return state.SkipWithError("lumivale-adserver did not start");
    engine::HeadlessHost host;
    Nembra::HttpService::Configure({});
    for (auto _ : state) {
        auto task = Nembra::HttpRequest::Get(server.Url("/images/big.png")).SendRequest();
        Drive(host, task);
        // The fault test comes first so that GetResult is reached only for a task that didn't
        // fault.
        if (task.IsFaulted() || task.GetResult().Data()->size() != MIB)
            state.SkipWithError("bad answer");
    }
    state.SetBytesProcessed(state.iterations() * MIB);
    Nembra::HttpService::Configure({});
}
BENCHMARK(BM_HttpGet_1MiB_Loopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CurlCommand_1MiB_Loopback(benchmark::State& state) {
    Server server;
    if (!server.Ok()) return state.SkipWithError("lumivale-adserver did not start");
    // Each iteration pays for starting a process and opening a new connection as well as for the
    // transfer.
    for (auto _ : state) Run({"curl", "-s", "-o", "/dev/null", server.Url("/images/big.png")});
    state.SetBytesProcessed(state.iterations() * MIB);
}
BENCHMARK(BM_CurlCommand_1MiB_Loopback)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Starts 50 requests (records, house-ad descriptions, images) and steps frames until all end;
// reports the longest single frame.
void BM_LongestFrameWhile50RequestsRun(benchmark::State& state) {
    Server server;
    if (!server.Ok()) return state.SkipWithError("lumivale-adserver did not start");
    engine::HeadlessHost host;
    Nembra::HttpService::Configure({});
    const std::string paths[] = {
        "/app/Lumivale", "/ads/Lumivale/Android/ratio", "/ads/Lumivale?lang=English&size=480x320",
        "/images/Lumivale/English_480x320.gif", "/images/Lumivale/Japanese_640x100.png"};
    double longest = 0, sendTime = 0;
    long frames = 0;
    std::vector<double> frameTimes;
    for (auto _ : state) {
        std::vector<engine::Task<Nembra::HttpResponse>> tasks;
        auto s0 = std::chrono::steady_clock::now();
        // i % 5 sends each of the five paths ten times.
        for (int i = 0; i < 50; ++i)
            tasks.push_back(Nembra::HttpRequest::Get(server.Url(paths[i % 5])).SendRequest());
        sendTime = std::max(sendTime, std::chrono::duration<double, std::micro>(
                                          std::chrono::steady_clock::now() - s0)
                                          .count());
        auto allDone = [&] {
            for (auto& t : tasks)
                if (!t.IsCompleted()) return false;
            return true;
        };
        // Steps the host here instead of through Drive because each frame needs its own time.
        while (!allDone()) {
            auto f0 = std::chrono::steady_clock::now();
            host.StepFrame();
            double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - f0)
                    .count();
            longest = std::max(longest, us);
            frameTimes.push_back(us);
            ++frames;
        }
        for (auto& t : tasks)
            if (t.IsFaulted()) state.SkipWithError("a request failed");
    }
    // Frames of all iterations are pooled before sorting; with 200 of them, the p99 index is 200 *
    // 99 / 100 = 198.
    std::sort(frameTimes.begin(), frameTimes.end());
    state.counters["longest_frame_us"] = longest;
    if (!frameTimes.empty())
        state.counters["p99_frame_us"] = frameTimes[frameTimes.size() * 99 / 100];
    state.counters["start_50_us"] = sendTime;
    // kAvgIterations divides the total by the iteration count, giving frames per batch of 50
    // requests.
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    Nembra::HttpService::Configure({});
}
BENCHMARK(BM_LongestFrameWhile50RequestsRun)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
