// Timing on the real path, the way a player meets it: a window on a private Xvfb, key presses sent
// through the X server's test extension at known moments against stage 2's chart, judged by the
// game's own host, stamping, song clock and judge. For each frame rate it prints the median and
// p99 of |judged error - true offset| and the mean bias, beside the floor of a bare SDL window
// pumping in a tight loop in the same run (how long SDL takes to hand over a key at all). A press
// whose sending was interrupted (the sender preempted on a loaded machine), or that a note took in
// place of its own, is left out and counted.
//
//   bench_real_path [--runs N] [--seconds S] [--rates 30,60,144,uncapped] [--pacing S]
//
// --pacing S also plays the rhythm test (autoplay) at 60 fps for S seconds and prints the
// process's CPU use (share of one core), the X server's (what showing the frames costs it) and the
// frame period's p50/p99. Needs Xvfb and XTest
// (scripts/setup installs both); the game's output goes to the debug log.
#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "platform/HostOptions.h"
#include "platform/sdl/audio/AudioHostClock.h"
#include "platform/sdl/audio/SdlAudio.h"
#include "rhythm/Playfield.h"
#include "rhythm/SongLibrary.h"
#include "rhythm/SongPlayer.h"

// Last: Xlib's macros (Status, None...) would break the project's headers.
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on

extern char** environ;

namespace {

using platform::AudioHostClock;

double Wall() {
    return AudioHostClock::Wall();
}

constexpr double kSendSlack = 0.0002;  // longest a press may take to go out and still count
constexpr double kFarMs = 20;          // a judged press this far off its true offset was another's

// Sleeps close to `at` (the game's wall clock), then waits the last stretch out exactly: the
// sender must press at a known moment, whatever it costs it.
void SendAt(double at) {
    double left = at - Wall();
    if (left > 0.0006) {
        timespec ts{0, static_cast<long>((left - 0.0005) * 1e9)};
        nanosleep(&ts, nullptr);
    }
    while (Wall() < at) {
    }
}

// ---- the private X server -------------------------------------------------------------------

struct Xvfb {
    pid_t pid = 0;
    std::string display;

    bool Start() {
        for (int n = 90 + static_cast<int>(getpid() % 50); n < 200; ++n) {
            if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) continue;
            display = ":" + std::to_string(n);
            std::vector<std::string> args = {"Xvfb",        display,     "-screen", "0",
                                             "1280x800x24", "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t files;
            posix_spawn_file_actions_init(&files);
            posix_spawn_file_actions_addopen(&files, 2, "/dev/null", 0, 0);
            int rc = posix_spawnp(&pid, "Xvfb", &files, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&files);
            if (rc != 0) return false;
            for (int i = 0; i < 100; ++i) {
                if (Display* d = XOpenDisplay(display.c_str())) {
                    XCloseDisplay(d);
                    setenv("DISPLAY", display.c_str(), 1);
                    return true;
                }
                usleep(50000);
            }
            Stop();
        }
        return false;
    }
    void Stop() {
        if (pid > 0) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
        pid = 0;
    }
};

// ---- the presses ----------------------------------------------------------------------------

struct Press {
    double songAt;  // song seconds the key goes down (note time + offset)
    double hold;
    KeySym key;
    int note;
    double sentAt = 0;  // wall time the key really went down
};

KeySym LaneKey(int lane) {
    const KeySym keys[] = {XK_d, XK_f, XK_j, XK_k};
    return keys[std::clamp(lane, 0, 3)];
}

std::vector<Press> ChartPresses(const rhythm::Chart& chart, double seconds, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> offset(-0.060, 0.060);
    std::vector<Press> out;
    for (size_t i = 0; i < chart.notes.size(); ++i) {
        const rhythm::ChartNote& n = chart.notes[i];
        if (n.time > seconds) break;
        KeySym key = LaneKey(n.lane);
        if (n.type == rhythm::NoteType::Swipe)
            key = n.direction == rhythm::SwipeDirection::Left    ? XK_Left
                  : n.direction == rhythm::SwipeDirection::Right ? XK_Right
                  : n.direction == rhythm::SwipeDirection::Up    ? XK_Up
                                                                 : XK_Down;
        const double hold = n.type == rhythm::NoteType::Long ? n.endTime - n.time : 0.03;
        out.push_back({n.time + offset(random), hold, key, static_cast<int>(i)});
    }
    return out;
}

// Presses and releases every press at songZero + songAt (wall), in time order, recording when each
// went down. Runs on its own thread with its own connection to the server.
void Sender(const std::string& display, std::vector<Press>& presses, std::atomic<double>& songZero,
            std::atomic<bool>& stop) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return;
    while (songZero.load() == 0 && !stop) usleep(1000);
    struct Edge {
        double at;
        size_t press;
        bool down;
    };
    std::vector<Edge> edges;
    const double zero = songZero.load();
    for (size_t i = 0; i < presses.size(); ++i) {
        edges.push_back({zero + presses[i].songAt, i, true});
        edges.push_back({zero + presses[i].songAt + presses[i].hold, i, false});
    }
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.at < b.at; });
    for (const Edge& e : edges) {
        if (stop) break;
        SendAt(e.at);
        const double before = Wall();
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, presses[e.press].key), e.down ? True : False,
                          CurrentTime);
        XFlush(d);
        // A sender preempted between reading the clock and writing the request (a loaded machine)
        // would not know when its press went out: such a press is left out, and counted.
        if (e.down) presses[e.press].sentAt = Wall() - before < kSendSlack ? before : -1;
    }
    XCloseDisplay(d);
}

void PointerInto(const std::string& display, int x, int y) {
    if (Display* d = XOpenDisplay(display.c_str())) {
        XTestFakeMotionEvent(d, 0, x, y, CurrentTime);
        XFlush(d);
        XSync(d, False);
        XCloseDisplay(d);
    }
}

struct Figures {
    double medianMs = 0, p99Ms = 0, biasMs = 0;
    size_t count = 0, leftOut = 0;
};

Figures Summarise(std::vector<double> errorsMs) {
    Figures f;
    f.count = errorsMs.size();
    if (errorsMs.empty()) return f;
    for (double e : errorsMs) f.biasMs += e / static_cast<double>(errorsMs.size());
    for (double& e : errorsMs) e = std::fabs(e);
    std::sort(errorsMs.begin(), errorsMs.end());
    f.medianMs = errorsMs[errorsMs.size() / 2];
    f.p99Ms = errorsMs[std::min(errorsMs.size() - 1, errorsMs.size() * 99 / 100)];
    return f;
}

// ---- the floor: a bare SDL window in a tight loop -------------------------------------------

Figures BareFloor(const std::string& display, int presses) {
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 640, 360, SDL_WINDOW_SHOWN);
    PointerInto(display, 320, 180);
    std::vector<Press> keys;
    for (int i = 0; i < presses; ++i) keys.push_back({0.3 + i * 0.0371, 0.015, XK_d, i});
    std::atomic<double> zero{Wall()};
    std::atomic<bool> stop{false};
    std::thread sender(Sender, display, std::ref(keys), std::ref(zero), std::ref(stop));
    std::vector<double> received;
    const double end = zero + 0.6 + presses * 0.0371;
    while (Wall() < end) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            if (e.type == SDL_KEYDOWN && !e.key.repeat) received.push_back(Wall());
    }
    stop = true;
    sender.join();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    std::vector<double> errors;
    for (size_t i = 0; i < std::min(received.size(), keys.size()); ++i)
        if (keys[i].sentAt > 0) errors.push_back((received[i] - keys[i].sentAt) * 1000);
    return Summarise(errors);
}

// ---- the game -------------------------------------------------------------------------------

// Starts the song on its first frame and tells the sender where song time 0 lies on the wall clock.
class SongStarter : public engine::Component {
public:
    SongStarter(rhythm::SongPlayer* player, rhythm::SongItem song, std::atomic<double>& zero)
        : player_(player), song_(std::move(song)), zero_(zero) {}

protected:
    void Update() override {
        if (!started_) {
            player_->Play(song_);
            started_ = true;
            return;
        }
        if (zero_.load() != 0 || player_->SongTime() <= 0) return;
        // Song time runs on host time; host time is the wall clock less the host's offset.
        const double host = engine::Time::UnscaledSeconds();
        zero_ = host - player_->SongTime() + (AudioHostClock::Wall() - AudioHostClock::Now());
    }

private:
    rhythm::SongPlayer* player_;
    rhythm::SongItem song_;
    std::atomic<double>& zero_;
    bool started_ = false;
};

// Records the wall time of every frame.
class FrameStamps : public engine::Component {
public:
    explicit FrameStamps(std::vector<double>& out) : out_(out) {}

protected:
    void Update() override { out_.push_back(Wall()); }

private:
    std::vector<double>& out_;
};

// Seconds of CPU a process has used (user and system), from /proc; 0 if unknown.
double ProcessCpuSeconds(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return 0;
    char buffer[1024] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    // Fields after the command's closing parenthesis: state is the 3rd, utime the 14th.
    const char* at = std::strrchr(buffer, ')');
    unsigned long user = 0, system = 0;
    if (!at || std::sscanf(at + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                           &system) != 2)
        return 0;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct GameRun {
    Figures judged;
    double cpuShare = 0;
    double serverCpuShare = 0;
    std::vector<double> framePeriodsMs;
};

GameRun PlayGame(const std::string& display, pid_t server, double fps, double seconds,
                 bool autoplay, uint32_t seed) {
    GameRun run;
    const rhythm::SongItem song = rhythm::SongLibrary::Load(2);
    std::vector<Press> presses =
        autoplay ? std::vector<Press>{} : ChartPresses(*song.chart, seconds, seed);
    std::vector<rhythm::Judgement> judgements;
    std::vector<double> frames;
    std::atomic<double> zero{0};
    std::atomic<bool> stop{false};
    platform::HostOptions o;
    o.width = 1280;
    o.height = 720;
    o.targetFps = fps;
    o.title = "real path";
    o.quitAfterSeconds = seconds + 1.5;
    o.onStart = [&] {
        platform::SdlAudio::Start();
        engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
        rhythm::Playfield field = rhythm::Playfield::Build();
        field.player->presentationLead = 0;
        if (autoplay) field.player->autoplay = 1.0;
        field.player->onJudgement.AddListener([&](const rhythm::Judgement& j) {
            if (j.part == rhythm::NotePart::Head) judgements.push_back(j);
        });
        auto& driver = engine::SceneObject::Create("Driver");
        driver.AddComponent<SongStarter>(field.player, song, zero);
        driver.AddComponent<FrameStamps>(frames);
    };
    o.onShutdown = [] { platform::SdlAudio::Stop(); };
    PointerInto(display, 640, 400);
    std::thread sender(Sender, display, std::ref(presses), std::ref(zero), std::ref(stop));
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const double serverBefore = ProcessCpuSeconds(server);
    const double start = Wall();
    platform::RunHost(o);
    const double elapsed = Wall() - start;
    getrusage(RUSAGE_SELF, &after);
    run.serverCpuShare = (ProcessCpuSeconds(server) - serverBefore) / elapsed;
    stop = true;
    sender.join();
    auto cpu = [](const rusage& r) {
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
    };
    run.cpuShare = (cpu(after) - cpu(before)) / elapsed;
    for (size_t i = 30; i < frames.size(); ++i)
        run.framePeriodsMs.push_back((frames[i] - frames[i - 1]) * 1000);
    std::vector<double> errors;
    size_t leftOut = 0;
    for (const Press& p : presses) leftOut += p.sentAt < 0;
    size_t far = 0;
    for (const rhythm::Judgement& j : judgements)
        for (const Press& p : presses) {
            if (p.note != j.note || p.sentAt <= 0) continue;
            const double noteTime = song.chart->notes[static_cast<size_t>(p.note)].time;
            const double errorMs = (j.error - (p.sentAt - zero.load() - noteTime)) * 1000;
            // Further off than any stamping could be: the note took another press (one that a
            // preempted sender sent late), so the pair says nothing about timing; counted.
            if (std::fabs(errorMs) > kFarMs)
                ++far;
            else
                errors.push_back(errorMs);
        }
    run.judged = Summarise(errors);
    run.judged.leftOut = leftOut + far;
    return run;
}

std::vector<std::pair<std::string, double>> ParseRates(const std::string& list) {
    std::vector<std::pair<std::string, double>> out;
    size_t at = 0;
    while (at <= list.size()) {
        size_t comma = list.find(',', at);
        std::string item =
            list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // Uncapped: far above any display, so frames simply follow one another.
        if (!item.empty())
            out.push_back({item, item == "uncapped" ? 100000.0 : std::atof(item.c_str())});
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    double seconds = 78, pacing = 0;
    std::string rates = "30,60,144,uncapped";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--rates")
            rates = argv[i + 1];
        else if (a == "--pacing")
            pacing = std::atof(argv[i + 1]);
        else {
            std::fprintf(
                stderr,
                "usage: bench_real_path [--runs N] [--seconds S] [--rates LIST] [--pacing S]\n");
            return 2;
        }
    }
    engine::Log::SetEcho(false);
    Xvfb x;
    if (!x.Start()) {
        std::fprintf(stderr, "bench_real_path: cannot start Xvfb\n");
        return 1;
    }
    std::printf("real path on Xvfb %s, stage 2, %.0f s of its chart a run\n", x.display.c_str(),
                seconds);
    std::printf("%-4s %-9s %6s %5s %9s %8s %9s | %-12s %s\n", "run", "rate", "inputs", "lost",
                "median_ms", "p99_ms", "bias_ms", "floor_median", "median/floor");
    for (int run = 1; run <= runs; ++run) {
        Figures floor = BareFloor(x.display, 100);
        for (auto& [name, fps] : ParseRates(rates)) {
            GameRun g =
                PlayGame(x.display, x.pid, fps, seconds, false, 1234u + static_cast<uint32_t>(run));
            std::printf("%-4d %-9s %6zu %5zu %9.3f %8.3f %+9.3f | %9.3f ms %8.2f\n", run,
                        name.c_str(), g.judged.count, g.judged.leftOut, g.judged.medianMs,
                        g.judged.p99Ms, g.judged.biasMs, floor.medianMs,
                        floor.medianMs > 0 ? g.judged.medianMs / floor.medianMs : 0);
            std::fflush(stdout);
        }
    }
    if (pacing > 0) {
        GameRun g = PlayGame(x.display, x.pid, 60, pacing, true, 1);
        std::printf(
            "pacing at 60 fps, autoplay, %.0f s: CPU %.1f%% of one core (X server %.1f%%), frame "
            "period p1 %.3f ms, p50 %.3f ms, p99 %.3f ms (target 16.667 ms)\n",
            pacing, g.cpuShare * 100, g.serverCpuShare * 100, Percentile(g.framePeriodsMs, 0.01),
            Percentile(g.framePeriodsMs, 0.5), Percentile(g.framePeriodsMs, 0.99));
    }
    x.Stop();
    return 0;
}
