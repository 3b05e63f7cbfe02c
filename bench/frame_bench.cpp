// Frame cost of the engine's scheduling work: 10,000 running tweens and 10,000 waiting sequences
// stepped through the real frame loop, beside a plain loop of 10,000 lerps in the same run.
// Heap allocations per frame are counted with a replaced global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Routine.h"
#include "engine/task/Waits.h"
#include "engine/tween/Tweens.h"

namespace {
// Raised by the replaced operator new below and never set back. A case reads it before and after
// its timed loop and uses the difference, so earlier allocations do not matter. Relaxed ordering
// is enough because it guards no other data.
std::atomic<long> gAllocations{0};
}

// A request for 0 bytes becomes 1, because malloc(0) may return null and would then look like
// exhausted memory. The library's default array new forwards here, so arrays are counted too.
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Blocks come from malloc above, so both delete forms must hand them to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
constexpr int kCount = 10000;
constexpr double kStep = 1.0 / 60.0;

// At kStep per frame, 1e6 seconds is about 60 million frames, so the routines are still waiting
// long after the warm-up.
engine::Routine WaitLong() { co_await engine::WaitForSeconds(1e6); }

void BM_PlainLerps(benchmark::State& state) {
    std::vector<float> values(kCount, 0.0f), from(kCount, 0.0f), to(kCount, 1.0f);
    float t = 0;
    for (auto _ : state) {
        t += 0.001f;
        // Wrapping past 1 keeps the blend between from and to.
        if (t > 1) t = 0;
        for (int i = 0; i < kCount; ++i) values[i] = from[i] + (to[i] - from[i]) * t;
        // Together with the clobber, this stops the compiler from dropping writes nobody reads.
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLerps);

void BM_FrameWithTweens(benchmark::State& state) {
    engine::HeadlessHost host(kStep);
    std::vector<float> values(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        // The tween lambdas keep this pointer, so values is sized up front and must not grow.
        float* v = &values[i];
        engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    // Three frames run before the counter is read, which keeps start-up allocations out of
    // allocs/frame.
    host.StepFrames(3);
    long before = gAllocations.load();
    for (auto _ : state) engine::FrameLoop::RunFrame(kStep);
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithTweens);

void BM_FrameWithWaitingSequences(benchmark::State& state) {
    engine::HeadlessHost host(kStep);
    auto& owner = engine::SceneObject::Create("owner");
    for (int i = 0; i < kCount; ++i) engine::StartRoutine(owner, WaitLong());
    host.StepFrames(3);
    long before = gAllocations.load();
    for (auto _ : state) engine::FrameLoop::RunFrame(kStep);
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithWaitingSequences);

void BM_EmptyFrame(benchmark::State& state) {
    engine::HeadlessHost host(kStep);
    for (auto _ : state) engine::FrameLoop::RunFrame(kStep);
}
BENCHMARK(BM_EmptyFrame);
}  // namespace

BENCHMARK_MAIN();
