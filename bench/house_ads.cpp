// House ads: decoding the largest demo GIF beside decoding a still picture of the same size, and
// the frame cost at 1280x720 of a stage with the animated house interstitial up beside the same
// stage without it, in the same run. p50/p99 frame times are counters; p99_ratio is the
// interstitial's p99 over the plain stage's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "game/ads/AdManager.h"
#include "game/ads/SelfAdsUI.h"
#include "game/ads/house/SelfAd.h"
#include "game/ads/house/SelfAdsAnimator.h"
#include "game/ads/house/SelfAdsController.h"
#include "platform/headless/OffscreenHost.h"
#include "platform/image/GifDecoder.h"
#include "platform/image/StillImageDecoder.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kAssets = LUMIVALE_ASSET_DIR;

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Searches subfolders too and compares sizes on disk, not picture dimensions or frame counts. The
// empty check comes first so file_size is not asked about an empty path. With equal sizes the
// first one found stays, and with no GIF at all the result is an empty path.
fs::path LargestDemoGif() {
    fs::path best;
    for (auto& e : fs::recursive_directory_iterator(kAssets / "adserver/images"))
        if (e.path().extension() == ".gif" &&
            (best.empty() || fs::file_size(e.path()) > fs::file_size(best)))
            best = e.path();
    return best;
}

// Takes its own copy to sort, so the caller's samples keep their frame order. The index is p times
// the count, cut to a whole number and capped at the last element: 1500 samples at 0.99 give index
// 1485. There must be at least one sample, since the cap is size minus one.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

void BM_DecodeLargestDemoGif(benchmark::State& state) {
    engine::Log::SetEcho(false);
    // The file is read before the loop, so the timing covers decoding from memory and no disk
    // access.
    auto bytes = ReadAll(LargestDemoGif());
    size_t frames = 0;
    for (auto _ : state) {
        auto image = platform::GifDecoder::Decode(bytes.data(), bytes.size());
        // Overwritten on each pass; the same bytes are decoded every time, so the last count
        // serves for the counter.
        frames = image.frames.size();
        benchmark::DoNotOptimize(image.frames.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeLargestDemoGif)->Unit(benchmark::kMillisecond);

// The reference: a still picture of the same 480x320 slot.
void BM_DecodeStillOfTheSameSize(benchmark::State& state) {
    auto bytes = ReadAll(kAssets / "adserver/images/Lumivale/English_480x320.png");
    for (auto _ : state) {
        auto image = platform::StillImageDecoder::Decode(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(image.frames.data());
    }
}
BENCHMARK(BM_DecodeStillOfTheSameSize)->Unit(benchmark::kMillisecond);

// A plain stage under the ad overlay: a background, a floor and a few labels.
void BuildStage() {
    engine::SceneObject::Create("Main Camera")
        .AddComponent<engine::Camera>()
        .SetBackgroundColor({0.1f, 0.1f, 0.2f, 1});
    auto& canvas = engine::SceneObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& floor = engine::SceneObject::Create("Floor", &canvas);
    auto& rect = floor.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {1920, 300};
    rect.SetAnchoredPosition({0, -390});
    floor.AddComponent<engine::UIImage>().SetColor({0.2f, 0.15f, 0.25f, 1});
    for (int i = 0; i < 6; ++i) {
        auto& o = engine::SceneObject::Create("Label", &canvas);
        auto& r = o.AddComponent<engine::RectTransform>();
        r.sizeDelta = {900, 60};
        // The labels step down by 100 from y 400 to y -100.
        r.SetAnchoredPosition({-400, 400.0f - i * 100});
        o.AddComponent<engine::UILabel>("Lumivale ads-test").SetFontSize(40);
    }
}

// Carries the plain stage's frame times to the interstitial case, which divides by their p99. It
// stays empty when a filter leaves the plain case out.
std::vector<double> gPlainMs;

// Expects the scene to be built already. The warm-up runs before the state loop, so it enters
// neither the samples nor the library's own timing. The samples are returned so that a caller can
// compare two runs.
std::vector<double> TimeFrames(benchmark::State& state, platform::headless::OffscreenHost& runner) {
    for (int i = 0; i < 120; ++i) runner.StepFrame();  // two seconds: every GIF frame drawn once
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        runner.StepFrame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    state.counters["p50_ms"] = Percentile(ms, 0.50);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    return ms;
}

// Sets up the ad UI and manager just as the interstitial case does, so the two differ in the ad
// shown and not in what the scene holds.
void BM_PlainStageFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
    RegisterSelfAdsUI();
    AdManager::Instance();
    BuildStage();
    gPlainMs = TimeFrames(state, runner);
}
// A fixed count gives both frame cases the same number of samples. With 1500, p99 is the sample
// with 14 others ranked above it.
BENCHMARK(BM_PlainStageFrame)->Iterations(1500);

void BM_AnimatedHouseInterstitialFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    platform::headless::OffscreenHost runner(platform::HostOptions::Headless());
    RegisterSelfAdsUI();
    auto* controller = AdManager::Instance().Owner().GetComponent<SelfAdsController>();
    BuildStage();
    auto ad = std::make_shared<SelfAd>();
    fs::path gif = LargestDemoGif();
    // Only the file name goes into the path, without any subfolder the search found it in; the
    // picture's bytes travel in data.
    ad->imagePath = "/images/" + gif.filename().string();
    ad->data = ReadAll(gif);
    ad->url = "https://example.org/apps/lumivale";
    // Held in a local so the result lives until the function ends, past the closing call. Frames
    // are then stepped until the panel is active, which keeps the opening out of the measured
    // samples.
    auto show = controller->ShowInterstitial(ad);
    while (!controller->InterstitialPanel->ActiveSelf()) runner.StepFrame();
    std::vector<double> ms = TimeFrames(state, runner);
    // Depends on the plain case having run earlier in this process, which its earlier registration
    // arranges. A p99 of 12 ms against 10 ms reports 1.2; without plain samples the counter is
    // left out.
    if (!gPlainMs.empty())
        state.counters["p99_ratio"] = Percentile(ms, 0.99) / Percentile(gPlainMs, 0.99);
    // The image may carry no animator, in which case the counter reports 0 frames.
    auto* animator = controller->InterstitialImage->GetComponent<SelfAdsAnimator>();
    state.counters["gif_frames"] = animator ? static_cast<double>(animator->Textures().size()) : 0;
    // The closing call gets one more frame while the host still exists, before the locals are
    // destroyed.
    controller->CloseInterstitial();
    runner.StepFrame();
}
BENCHMARK(BM_AnimatedHouseInterstitialFrame)->Iterations(1500);

}  // namespace

BENCHMARK_MAIN();
