// The main thread's cost of one interstitial decision with four providers: the interval check,
// the order of trial, three loads answered at once with no fill, the show of the fourth (loaded)
// provider, the next pick and its preload. Goal: well under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ads/AdConfig.h"
#include "game/ads/AdManager.h"
#include "game/ads/TestAdConfig.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"

namespace {

// Answers everything at once; only the provider marked loaded has an interstitial.
class InstantProvider : public AdProvider {
public:
    InstantProvider(std::string id, bool loaded) : id_(std::move(id)), loaded_(loaded) {}
    std::string Id() const override { return id_; }
    bool IsBannerShowing() const override { return false; }
    void Init(std::shared_ptr<const AdConfig>) override {}
    void ShowBanner(bool, std::function<void()>) override {}
    engine::Task<RewardResult> ShowInterstitial() override { return Answer(AdsStatus::SUCCESS); }
    engine::Task<RewardResult> ShowRewardVideo() override { return Answer(AdsStatus::SUCCESS); }
    bool IsRewardVideoLoaded() const override { return false; }
    bool IsInterstitialLoaded() const override { return loaded_; }
    engine::Task<RewardResult> LoadRewardVideo() override { return Answer(AdsStatus::NOFILL); }
    engine::Task<RewardResult> LoadInterstitial() override { return Answer(AdsStatus::NOFILL); }

private:
    static engine::Task<RewardResult> Answer(AdsStatus s) {
        return engine::Task<RewardResult>::FromResult(RewardResult(s));
    }
    std::string id_;
    bool loaded_;
};

void BM_ShowInterstitialDecision(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::HeadlessHost host;
    engine::Random::InitState(1);
    Nembra::NFileCache::SetRoot(std::filesystem::temp_directory_path() / "lumivale-bench-ads");
    Nembra::NembraConst::SetAdsServer("http://127.0.0.1:9");
    AdProviderClass a("A", [] { return std::make_shared<InstantProvider>("a", false); });
    AdProviderClass b("B", [] { return std::make_shared<InstantProvider>("b", false); });
    AdProviderClass c("C", [] { return std::make_shared<InstantProvider>("c", false); });
    AdProviderClass d("D", [] { return std::make_shared<InstantProvider>("d", true); });
    auto config = std::make_shared<adtest::TestAdConfig>();
    config->interstitial.Set(&a, 1000);
    config->interstitial.Set(&b, 100);
    config->interstitial.Set(&c, 10);
    config->interstitial.Set(&d, 1);
    AdManager& manager = AdManager::Instance();
    manager.Init(config);
    auto& picker = manager.InterstitialPicker();
    auto first = manager.AdProviders().Find(&a);
    for (auto _ : state) {
        picker.SetCurrent(*first);  // the walk reaches the loaded provider last, mostly
        auto task = manager.ShowInterstitial(false, false, 10, false);
        if (!task.IsCompletedSuccessfully())
            state.SkipWithError("the decision did not end at once");
        benchmark::DoNotOptimize(task);
    }
}
BENCHMARK(BM_ShowInterstitialDecision)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
