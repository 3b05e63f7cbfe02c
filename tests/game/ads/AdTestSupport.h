/*
 * Lets ad tests run without real ads, network or waiting. A test sets Step values on a provider,
 * the manager under test calls that provider, and the resulting tasks finish on the host's virtual
 * frame time. The fixture resets the shared ad state, registers the fakes and leaves the
 * configuration open to changes until Start hands it to the manager. Start must come before P and
 * House, which look up objects that belong to the running manager.
 */
#pragma once
// Test doubles of the ad layer: a provider whose loads and shows the test scripts, a house-ad
// controller that records its interstitials, a configuration with free tables, and a fixture that
// builds an initialised AdManager on the headless host.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Waits.h"
#include "game/ads/AdConfig.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdUtil.h"
#include "game/ads/TestAdConfig.h"
#include "game/ads/house/ISelfAdsController.h"
#include "game/net/AppInfoLoader.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"

namespace adtest {

// How one scripted operation answers.
struct Step {
    // Answer completes the task with the status, and Raise makes the task fail. RaiseAtCall throws
    // out of the call itself, so the caller gets no task at all. Never leaves the task pending,
    // and Twice tries to complete it a second time with INTERNAL_ERROR.
    enum Kind { Answer, Raise, RaiseAtCall, Never, Twice };
    Kind kind = Answer;
    AdsStatus status = AdsStatus::SUCCESS;
    double after = 0;  // seconds of frame time before the answer; 0 answers within the call

    static Step Ok(double after = 0) { return {Answer, AdsStatus::SUCCESS, after}; }
    static Step With(AdsStatus s, double after = 0) { return {Answer, s, after}; }
};

class ScriptedAdProvider : public AdProvider {
public:
    explicit ScriptedAdProvider(std::string id) : id_(std::move(id)) {}

    std::string Id() const override { return id_; }
    bool IsBannerShowing() const override { return bannerShowing; }
    void Init(std::shared_ptr<const AdConfig> config) override {
        // The call is counted before the possible throw, so a failed Init still shows up in
        // initCalls while initConfig stays unset.
        initCalls++;
        if (raiseInInit) throw std::runtime_error("init failed");
        initConfig = config;
    }
    void ShowBanner(bool show, std::function<void()> onLoadError) override {
        bannerCalls.push_back(show);
        // The flag is set before the error callback runs, so a callback that hides the banner
        // again is not overwritten afterwards.
        bannerShowing = show;
        if (show && bannerFailsAtOnce && onLoadError) onLoadError();
        // The callback is kept so that a test can report a banner failure at a later moment of its
        // choice.
        if (show) lastBannerError = onLoadError;
    }
    engine::Task<RewardResult> ShowInterstitial() override {
        showInterstitialCalls++;
        // Showing uses up the loaded ad, whatever the step's outcome, so the provider reports
        // nothing ready until a load succeeds again or the test sets the flag.
        interstitialLoaded = false;
        return Run(showInterstitial);
    }
    engine::Task<RewardResult> ShowRewardVideo() override {
        showRewardCalls++;
        rewardLoaded = false;
        return Run(showReward);
    }
    bool IsRewardVideoLoaded() const override { return rewardLoaded; }
    bool IsInterstitialLoaded() const override { return interstitialLoaded; }
    engine::Task<RewardResult> LoadRewardVideo() override {
        loadRewardCalls++;
        return Run(loadReward, &rewardLoaded);
    }
    engine::Task<RewardResult> LoadInterstitial() override {
        loadInterstitialCalls++;
        return Run(loadInterstitial, &interstitialLoaded);
    }

    // By default nothing can be loaded but any show succeeds, so a test only has to script the
    // providers it wants to be used.
    Step loadInterstitial = Step::With(AdsStatus::NOFILL);
    Step loadReward = Step::With(AdsStatus::NOFILL);
    Step showInterstitial = Step::Ok();
    Step showReward = Step::Ok();
    bool interstitialLoaded = false;
    bool rewardLoaded = false;
    bool bannerShowing = false;
    bool bannerFailsAtOnce = false;
    bool raiseInInit = false;

    int initCalls = 0;
    int loadInterstitialCalls = 0;
    int loadRewardCalls = 0;
    int showInterstitialCalls = 0;
    int showRewardCalls = 0;
    std::vector<bool> bannerCalls;
    std::function<void()> lastBannerError;
    std::shared_ptr<const AdConfig> initConfig;

private:
    // Turns a Step into a task. The throw for RaiseAtCall comes first, before a task exists. The
    // other kinds get a completion source, which is finished now, finished later by the scheduler,
    // or left open. readyFlag is passed for loads only and points at the loaded flag that a
    // success should raise.
    engine::Task<RewardResult> Run(const Step& step, bool* readyFlag = nullptr) {
        if (step.kind == Step::RaiseAtCall) throw std::runtime_error("raised at call");
        engine::TaskCompletionSource<RewardResult> tcs;
        // Keeping the source here holds on to it for as long as the provider lives, which matters
        // for Never, where no callback owns a copy.
        pending_.push_back(tcs);
        if (step.kind == Step::Never) return tcs.GetTask();
        // The step is captured by value, so changing the script later does not alter an operation
        // already under way. The weak pointer expires with the provider; readyFlag points into
        // that provider, and a scheduled answer can arrive after it is gone.
        auto finish = [tcs, step, readyFlag, alive = std::weak_ptr<int>(alive_)]() mutable {
            if (step.kind == Step::Raise) {
                tcs.TrySetException(
                    std::make_exception_ptr(std::runtime_error("scripted failure")));
                return;
            }
            // The flag goes up before the result is set, so code that resumes from the task
            // already sees the ad as loaded.
            if (readyFlag && step.status == AdsStatus::SUCCESS && !alive.expired())
                *readyFlag = true;
            tcs.TrySetResult(RewardResult(step.status));
            if (step.kind == Step::Twice) tcs.TrySetResult(RewardResult(AdsStatus::INTERNAL_ERROR));
        };
        // A zero delay finishes the task before the caller receives it, which exercises the path
        // without any frame in between. A positive delay counts in scaled frame time.
        if (step.after <= 0)
            finish();
        else
            engine::Scheduler::At(engine::Time::Seconds() + step.after, engine::TimeKind::Scaled,
                                  finish);
        return tcs.GetTask();
    }

    std::string id_;
    std::vector<engine::TaskCompletionSource<RewardResult>> pending_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Records built-in interstitials; each closes after `closeAfter` seconds of frame time.
class FakeSelfAdsController : public engine::Component, public ISelfAdsController {
public:
    engine::Task<void> ShowInterstitial(std::shared_ptr<SelfAd> ad) override {
        shows++;
        // A closeAfter of zero or less returns a task that is already complete, so the ad closes
        // without using a frame.
        if (closeAfter <= 0) return engine::CompletedTask();
        return engine::Delay(closeAfter);
    }
    engine::Color InterstitialBackground() const override { return background; }
    void SetInterstitialBackground(engine::Color c) override { background = c; }

    int shows = 0;
    double closeAfter = 2.0;
    engine::Color background = engine::Color::Black();
};

// A provider class whose instances are ScriptedAdProviders named `id`.
inline std::unique_ptr<AdProviderClass> ScriptedClass(const std::string& id) {
    // The lambda holds its own copy of id, so the class object can go on creating providers after
    // the caller's string is gone.
    return std::make_unique<AdProviderClass>(
        "Scripted_" + id, [id] { return std::make_shared<ScriptedAdProvider>(id); });
}

// A per-test cache folder, emptied at start.
inline std::filesystem::path FreshCacheRoot(const std::string& name) {
    auto root = std::filesystem::path(LUMIVALE_BINARY_DIR) / "test-cache" / name;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    return root;
}

// Gives each test its own cache folder name. Parameterised tests have slashes in their names,
// which would otherwise create nested folders, so they become underscores.
inline std::string TestName() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// Runs frames until `task` ends or `maxSeconds` of frame time pass; the frame time it took.
template <class T>
double RunToEnd(engine::HeadlessHost& host, const engine::Task<T>& task, double maxSeconds = 600) {
    // The wait also ends when maxSeconds run out, and the returned time does not tell the two
    // cases apart, so callers that care must check the task itself.
    double start = host.Now();
    host.RunUntil([&] { return task.IsCompleted(); }, maxSeconds);
    return host.Now() - start;
}

// An AdManager on a headless host with scripted providers "a", "b", "c", "d" (classes A..D) and a
// scripted network check. The ad server points at a closed port, so ratio updates fail at once.
class AdManagerFixture : public ::testing::Test {
protected:
    // Seeding, the empty cache and the resets come before any manager is used, so no random state
    // or ad state carries over from an earlier test. The "SelfAdsUI" builder puts the recording
    // controller where House later finds it.
    void SetUp() override {
        engine::Random::InitState(1234);
        Nembra::NFileCache::SetRoot(FreshCacheRoot(TestName()));
        Nembra::NembraConst::SetAdsServer("http://127.0.0.1:9");
        Nembra::AppInfoLoader::Reset();
        AdUtil::ResetForTests();
        engine::Resources::Register("SelfAdsUI", [](engine::SceneObject& root) {
            root.AddComponent<FakeSelfAdsController>();
        });
        for (const char* id : {"a", "b", "c", "d"}) classes[id] = ScriptedClass(id);
    }
    void TearDown() override { AdUtil::ResetForTests(); }

    // Reads Instance and runs Init with `config` (default: interstitial and reward tables over the
    // classes named, weights as given).
    AdManager& Start() {
        AdManager& m = AdManager::Instance();
        // The scripted check is installed before Init, so a check made during Init already uses
        // it. The answer is read when the check is called, so changing headerAnswer during a delay
        // affects later checks only.
        m.SetHeaderCheck(
            [this](const std::string& url, const std::string& header) -> engine::Task<bool> {
                headerChecks++;
                if (headerDelay <= 0) return engine::Task<bool>::FromResult(bool(headerAnswer));
                bool answer = headerAnswer;
                auto delay = engine::Delay(headerDelay);
                return Then(delay, answer, &headerAnswers);
            });
        auto init = m.Init(config);
        // Init has to finish within the call, as no frame is run between starting it and this
        // check.
        EXPECT_TRUE(init.IsCompletedSuccessfully());
        return m;
    }
    // The parameters are taken by value and so live in the coroutine's own frame, which outlasts
    // the lambda call that started it. The counter is a pointer into the fixture, so the fixture
    // must still exist when the wait ends.
    static engine::Task<bool> Then(engine::Task<void> wait, bool answer, int* answered) {
        co_await wait;
        ++*answered;
        co_return answer;
    }

    const AdProviderClass& Class(const std::string& id) { return *classes.at(id); }
    ScriptedAdProvider& P(const std::string& id) {
        auto& providers = AdManager::Instance().AdProviders();
        // Providers are looked up by the address of their class object, so the id has to lead to
        // the very object that was put into the ratio tables.
        auto* p = providers.Find(&Class(id));
        EXPECT_TRUE(p) << "no provider " << id;
        return dynamic_cast<ScriptedAdProvider&>(**p);
    }
    FakeSelfAdsController& House() {
        return *AdManager::Instance().Owner().GetComponent<FakeSelfAdsController>();
    }

    engine::HeadlessHost host;
    // The class objects are held by pointer, which keeps their addresses fixed; the ratio tables
    // and P use those addresses as keys.
    std::map<std::string, std::unique_ptr<AdProviderClass>> classes;
    std::shared_ptr<TestAdConfig> config = std::make_shared<TestAdConfig>();
    bool headerAnswer = true;
    double headerDelay = 0;
    int headerChecks = 0;
    int headerAnswers = 0;  // delayed checks that have answered
};

}  // namespace adtest
