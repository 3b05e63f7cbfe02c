// Per-frame cost of stepping 10,000 running tweens and 10,000 waiting scripted sequences, beside
// plain loops of 10,000 lerps in the same run, and the heap allocations per frame (counted with a
// replaced global operator new).
// To add a case: write a BM_ function that builds its load, steps a few frames to reach a steady
// state, then times one frame per iteration inside CountAllocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Routine.h"
#include "engine/task/Waits.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {
long gAllocations = 0;  // the benchmarks run on one thread

// Kept out of line: inlined into a caller, the free() would sit beside the `new` expression it
// pairs with, and the compiler would take the replaced pair for a mismatched one.
[[gnu::noinline]] void FreeBlock(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept {
    return operator new(n, tag);
}
void operator delete(void* p) noexcept {
    FreeBlock(p);
}
void operator delete[](void* p) noexcept {
    FreeBlock(p);
}
void operator delete(void* p, std::size_t) noexcept {
    FreeBlock(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    FreeBlock(p);
}

namespace {
using namespace engine;

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;

double Fastest(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
// Registers a case with the "min" statistic beside mean and median.
#define FRAME_BENCHMARK(fn) BENCHMARK(fn)->ComputeStatistics("min", Fastest)

// Runs the timed loop and reports the heap allocations it made per frame.
template <class Frame>
void CountAllocations(benchmark::State& state, Frame frame) {
    long before = gAllocations;
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
    state.counters["per item ns"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Durations spread over 0.5 to 1.5 s so the tweens do not all turn in the same frame.
float DurationOf(int i) {
    return 0.5f + static_cast<float>(i % 101) / 100.0f;
}

// The baseline: what a hand-written animation does per item without any engine, i.e. advance
// its own clock, wrap it, and write a lerp through a pointer to where the value lives.
void BM_PlainLerps(benchmark::State& state) {
    struct Item {
        float* target;
        float from, to, elapsed, duration;
    };
    std::vector<float> values(kCount, 0.0f);
    std::vector<Item> items;
    for (int i = 0; i < kCount; ++i) items.push_back({&values[i], 0, 1, 0, DurationOf(i)});
    CountAllocations(state, [&] {
        for (Item& it : items) {
            it.elapsed += kFrame;
            if (it.elapsed >= it.duration) it.elapsed -= it.duration;
            *it.target = Lerp(it.from, it.to, it.elapsed / it.duration);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    });
}
FRAME_BENCHMARK(BM_PlainLerps);

// The barest lerp loop: one shared t over contiguous arrays (the compiler vectorises it).
void BM_PlainLerpsSharedTime(benchmark::State& state) {
    std::vector<float> values(kCount, 0.0f), from(kCount, 0.0f), to(kCount, 1.0f);
    float t = 0;
    CountAllocations(state, [&] {
        t += 0.001f;
        if (t > 1) t = 0;
        for (int i = 0; i < kCount; ++i) values[i] = Lerp(from[i], to[i], t);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    });
}
FRAME_BENCHMARK(BM_PlainLerpsSharedTime);

// 10,000 endless yoyo float tweens through getter and setter lambdas, default (out-quad) ease.
void BM_TweenUpdate(benchmark::State& state) {
    TweenManager::Reset();
    std::vector<float> values(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DurationOf(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 3; ++i) TweenManager::Update(kFrame, kFrame);
    CountAllocations(state, [&] {
        TweenManager::Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    });
    TweenManager::Reset();
}
FRAME_BENCHMARK(BM_TweenUpdate);

// The same with Vector3 values (what position and scale tweens move).
void BM_TweenUpdateVector3(benchmark::State& state) {
    TweenManager::Reset();
    std::vector<Vector3> values(kCount);
    for (int i = 0; i < kCount; ++i) {
        Vector3* v = &values[i];
        Tweens::To([v] { return *v; }, [v](Vector3 x) { *v = x; }, Vector3{1, 2, 3}, DurationOf(i))
            .SetLoops(-1, LoopType::Restart);
    }
    for (int i = 0; i < 3; ++i) TweenManager::Update(kFrame, kFrame);
    CountAllocations(state, [&] {
        TweenManager::Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    });
    TweenManager::Reset();
}
FRAME_BENCHMARK(BM_TweenUpdateVector3);

// 10,000 tweens inside 2,500 endless sequences of four (three tweens and an interval each).
void BM_TweenSequencesUpdate(benchmark::State& state) {
    TweenManager::Reset();
    std::vector<float> values(kCount, 0.0f);
    for (int i = 0; i < kCount; i += 4) {
        Sequence s = Tweens::Sequence();
        for (int k = 0; k < 4; ++k) {
            float* v = &values[i + k];
            s.Append(Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.2f));
        }
        s.AppendInterval(0.1f).SetLoops(-1);
    }
    for (int i = 0; i < 3; ++i) TweenManager::Update(kFrame, kFrame);
    CountAllocations(state, [&] {
        TweenManager::Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    });
    TweenManager::Reset();
}
FRAME_BENCHMARK(BM_TweenSequencesUpdate);

Routine WaitLong() {
    co_await WaitForSeconds(1e6);
}

// 10,000 sequences waiting for seconds, through the real frame loop: timers sit in a heap, so a
// frame should cost what an empty one does.
void BM_FrameWithWaitingSequences(benchmark::State& state) {
    HeadlessHost host(kFrame);
    auto& owner = SceneObject::Create("owner");
    for (int i = 0; i < kCount; ++i) StartRoutine(owner, WaitLong());
    host.StepFrames(3);
    CountAllocations(state, [&] { FrameLoop::RunFrame(kFrame); });
}
FRAME_BENCHMARK(BM_FrameWithWaitingSequences);

// Both loads at once through the real frame loop: 10,000 tweens and 10,000 waiting sequences.
void BM_FrameWithTweensAndSequences(benchmark::State& state) {
    HeadlessHost host(kFrame);
    auto& owner = SceneObject::Create("owner");
    std::vector<float> values(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DurationOf(i))
            .SetLoops(-1, LoopType::Yoyo);
        StartRoutine(owner, WaitLong());
    }
    host.StepFrames(3);
    CountAllocations(state, [&] {
        FrameLoop::RunFrame(kFrame);
        benchmark::DoNotOptimize(values.data());
    });
}
FRAME_BENCHMARK(BM_FrameWithTweensAndSequences);

// A frame as the game has it: platform hooks in several phases and tasks waiting on conditions
// (the file cache's write turns, the ad flows); steady state must not allocate either.
void BM_FrameWithHooksAndConditionWaits(benchmark::State& state) {
    HeadlessHost host(kFrame);
    int calls = 0;
    for (FramePhase phase : {FramePhase::EarlyUpdate, FramePhase::Update, FramePhase::LateUpdate,
                             FramePhase::Render, FramePhase::EndOfFrame})
        FrameLoop::AddHook(phase, [&calls] { ++calls; });
    std::vector<Task<void>> waits;
    for (int i = 0; i < 100; ++i) {
        std::function<bool()> never = [] { return false; };
        waits.push_back(WaitUntil(std::move(never)));
    }
    host.StepFrames(3);
    CountAllocations(state, [&] { FrameLoop::RunFrame(kFrame); });
    benchmark::DoNotOptimize(calls);
}
FRAME_BENCHMARK(BM_FrameWithHooksAndConditionWaits);

// An empty frame of the same loop, for scale.
void BM_EmptyFrame(benchmark::State& state) {
    HeadlessHost host(kFrame);
    CountAllocations(state, [&] { FrameLoop::RunFrame(kFrame); });
}
FRAME_BENCHMARK(BM_EmptyFrame);

// After the usual table, prints each case's time per frame against the plain lerp loop. With
// --benchmark_repetitions it compares the fastest repetition of each (the one least disturbed by
// other work on the machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            bool best = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.run_type == Run::RT_Aggregate && !best) continue;
            std::string name = run.run_name.function_name;
            if (best || !best_.count(name)) perFrame_[name] = run.GetAdjustedRealTime();
            if (best) best_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto base = perFrame_.find("BM_PlainLerps");
        if (base == perFrame_.end() || base->second <= 0) return;
        for (const auto& [name, time] : perFrame_)
            std::printf("%-32s %6.2fx BM_PlainLerps\n", name.c_str(), time / base->second);
    }

private:
    std::map<std::string, double> perFrame_;
    std::set<std::string> best_;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
