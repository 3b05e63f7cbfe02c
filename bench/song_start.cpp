// Start-up of a song as a player meets it: the real executable, headless, straight into the
// rhythm test of stage 3 (a 20 MB song), run until its first rhythm frames have played and then
// quit. Times process start to exit and reads the peak memory of each run, beside the same
// executable starting with no song (the floor of process start, fonts and the first frame).
//
//   bench_song_start [--runs N] [--game PATH]...
//
// Each --game adds an executable to measure in the same run (another build, for before and
// after figures); the default is the build's own lumivale.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double ms = 0, peakMb = 0;
    int status = 0;
};

Sample RunOnce(const std::string& game, const std::vector<std::string>& flags) {
    std::vector<std::string> args = {game};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Sample s;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, game.c_str(), &files, nullptr, argv.data(), environ) != 0) {
        s.status = -1;
        return s;
    }
    rusage usage{};
    wait4(pid, &s.status, 0, &usage);
    s.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    s.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    posix_spawn_file_actions_destroy(&files);
    return s;
}

struct Spread {
    double min, median, max;
};
Spread Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    std::vector<std::string> games;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--game") == 0)
            games.push_back(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: bench_song_start [--runs N] [--game PATH]...\n");
            return 2;
        }
    }
    if (games.empty()) games.push_back(LUMIVALE_GAME);
    // No ad server and a throw-away cache: start-up does not wait on the network, nor touch the
    // home.
    setenv("LUMIVALE_ADS_SERVER", "http://127.0.0.1:9", 1);
    char cache[] = "/tmp/lumivale-song-start-XXXXXX";
    if (mkdtemp(cache)) setenv("XDG_CACHE_HOME", cache, 1);
    const std::vector<std::string> song = {"--headless", "--scene",   "rhythm-test", "--song",
                                           "3",          "--seconds", "0.05"};
    const std::vector<std::string> floor = {"--headless", "--seconds", "0.05"};
    std::printf("%-40s %-8s %26s %22s %12s\n", "game", "run", "ms (min/median/max)",
                "peak MB (min/med/max)", "ms / floor");
    for (const std::string& game : games) {
        std::vector<double> songMs, songMb, floorMs, floorMb;
        bool failed = false;
        for (int i = 0; i < runs; ++i) {
            // Interleaved, so a busy moment of the machine falls on both.
            Sample f = RunOnce(game, floor), s = RunOnce(game, song);
            failed = failed || f.status != 0 || s.status != 0;
            floorMs.push_back(f.ms), floorMb.push_back(f.peakMb);
            songMs.push_back(s.ms), songMb.push_back(s.peakMb);
        }
        Spread a = Of(songMs), b = Of(songMb), c = Of(floorMs), d = Of(floorMb);
        std::printf("%-40s %-8s %8.1f /%7.1f /%7.1f %6.1f /%6.1f /%6.1f %12.2f\n", game.c_str(),
                    "song 3", a.min, a.median, a.max, b.min, b.median, b.max, a.median / c.median);
        std::printf("%-40s %-8s %8.1f /%7.1f /%7.1f %6.1f /%6.1f /%6.1f\n", "", "no song", c.min,
                    c.median, c.max, d.min, d.median, d.max);
        if (failed) std::printf("  (some runs of %s failed)\n", game.c_str());
    }
    return 0;
}
