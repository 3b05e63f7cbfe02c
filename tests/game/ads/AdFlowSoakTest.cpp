// 10,000 random provider schedules: every flow ends exactly once, within the sum of its time-outs,
// the network check and its shows; nothing hangs, nothing is granted twice.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "game/ads/AdTestSupport.h"

namespace {

using namespace adtest;

// The count rises at the call and the task ends a second later, which is the final 1.0 in the
// FacadeReward bound.
class NoDisplay : public IMessageDisplay {
public:
    engine::Task<void> Show(const std::string&, const std::string&) override {
        shows++;
        return engine::Delay(1.0);  // the player reads, then presses OK
    }
    int shows = 0;
};

// Draws share one seeded stream, so a schedule's number fixes its run, and adding or moving a draw
// changes what the later ones return.
struct Schedule {
    std::mt19937 rng;
    explicit Schedule(uint32_t seed) : rng(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Gives whole tenths, in step with the 0.1 s frame: Seconds(5) draws 0 to 50 and returns 0.0
    // to 5.0.
    double Seconds(double hi) {
        return std::uniform_int_distribution<int>(0, int(hi * 10))(rng) / 10.0;
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

    // A load may answer as late as 20 s, past the longest time-out of 15 s, so time-outs are
    // reached too. No longest delay is kept, since the time-out caps what a load can add to a
    // flow.
    Step LoadStep() {
        Step s;
        s.kind = static_cast<Step::Kind>(Int(0, 4));
        s.status = static_cast<AdsStatus>(Int(0, 5));
        if (Chance(0.5)) s.status = AdsStatus::SUCCESS;
        s.after = Chance(0.2) ? 0 : Seconds(20);
        return s;
    }
    // Step::Never is not among the draws, because the bounds hold no time-out for a show, just its
    // delay. The argument grows to the greatest delay so far, so one variable passed for several
    // providers ends as their worst show.
    Step ShowStep(double& longest) {
        Step s;
        int k = Int(0, 9);
        s.kind = k < 7   ? Step::Answer
                 : k < 8 ? Step::Twice
                 : k < 9 ? Step::Raise
                         : Step::RaiseAtCall;
        s.status = static_cast<AdsStatus>(Int(0, 5));
        s.after = Seconds(30);
        longest = std::max(longest, s.after);
        return s;
    }
};

enum class Flow { Interstitial, Reward, FacadeInterstitial, FacadeReward };

class AdFlowSoakTest : public AdManagerFixture {};

TEST_F(AdFlowSoakTest, TenThousandSchedulesEachEndOnceInTime) {
    const int kSchedules = 10000;
    const double kStep = 0.1;
    const char* ids[] = {"a", "b", "c", "d"};
    int faulted = 0, granted = 0;
    engine::Log::SetEcho(false);
    for (int i = 0; i < kSchedules; ++i) {
        // The unsigned product wraps at 2^32 and the odd factor keeps the seeds distinct: schedule
        // 0 gets 17, schedule 1 gets 2654435778, schedule 2 wraps to 1013904243.
        Schedule s(static_cast<uint32_t>(i) * 2654435761u + 17u);
        engine::HeadlessHost run(kStep);
        engine::Random::InitState(i);
        AdUtil::ResetForTests();
        engine::Resources::Register("SelfAdsUI", [](engine::SceneObject& root) {
            root.AddComponent<FakeSelfAdsController>();
        });
        config = std::make_shared<TestAdConfig>();
        int nI = s.Int(1, 4), nR = s.Int(1, 4);
        // A weight of 0 lists a provider that can't be picked. Reward ids come from the other end:
        // with two of each the tables hold a, b and d, c, while three and two share c.
        for (int k = 0; k < nI; ++k)
            config->interstitial.Set(&Class(ids[k]), s.Chance(0.05) ? 0 : s.Int(1, 1000));
        for (int k = 0; k < nR; ++k)
            config->reward.Set(&Class(ids[3 - k]), s.Chance(0.05) ? 0 : s.Int(1, 1000));
        AdManager& m = Start();

        double showI = 0, showR = 0;
        for (auto& [cls, provider] : m.AdProviders()) {
            auto& p = dynamic_cast<ScriptedAdProvider&>(*provider);
            p.loadInterstitial = s.LoadStep();
            p.loadReward = s.LoadStep();
            p.showInterstitial = s.ShowStep(showI);
            p.showReward = s.ShowStep(showR);
            p.interstitialLoaded = s.Chance(0.1);
            p.rewardLoaded = s.Chance(0.1);
        }
        House().closeAfter = s.Seconds(5);
        headerAnswer = s.Chance(0.7);
        headerDelay = s.Seconds(3);
        m.SetDisableAd(s.Chance(0.05));
        NoDisplay box;
        AdUtil::SetMessageDisplay(&box);

        Flow flow = static_cast<Flow>(s.Int(0, 3));
        int tI = s.Int(1, 15), tR = s.Int(1, 15);
        double house = House().closeAfter;
        double bound = 0;
        engine::Task<RewardResult> result;
        engine::Task<bool> gate;
        engine::Task<void> request;
        // The bound adds up the worst path: a full time-out per provider, then the longest show.
        // With two providers, tI = 10, a 4 s show and a house close of 2 s it is 26. The reward
        // flows add 1.5 s for the network check and the interstitial fallback, but no house time,
        // as that fallback doesn't show it.
        switch (flow) {
            case Flow::Interstitial:
                result = m.ShowInterstitial(s.Chance(0.5), s.Chance(0.2), tI, s.Chance(0.3));
                bound = nI * tI + showI + house;
                break;
            case Flow::Reward:
                result = m.ShowRewardVideo(tR, s.Chance(0.2), s.Chance(0.5), s.Chance(0.5));
                bound = nR * tR + 1.5 + showR + nI * tR + showI;
                break;
            case Flow::FacadeInterstitial:
                request = AdUtil::ShowInterstitial(0.8f);
                bound = 0.8 + nI * 10 + showI + house;
                break;
            case Flow::FacadeReward:
                gate = AdUtil::PlayRewardVideo();
                bound = nR * 15 + 1.5 + showR + nI * 15 + showI + 1.0;
                break;
        }
        int ends = 0;
        auto onEnd = [&] { ends++; };
        // Just one of the three tasks was assigned, so onEnd is attached once and a second end
        // would show as ends == 2.
        if (result.IsValid()) result.OnDone(onEnd);
        if (gate.IsValid()) gate.OnDone(onEnd);
        if (request.IsValid()) request.OnDone(onEnd);

        double start = run.Now();
        run.RunUntil([&] { return ends > 0; }, bound + 3 * kStep);
        double took = run.Now() - start;
        run.AdvanceSeconds(2);  // late answers arrive; nothing may end twice

        std::ostringstream where;
        where << "schedule " << i << " flow " << int(flow) << " bound " << bound << " took "
              << took;
        ASSERT_EQ(ends, 1) << where.str();
        ASSERT_LE(took, bound + 3 * kStep) << where.str();
        if (result.IsValid()) {
            // A direct call may end in a fault, as it does with an empty picker; the facade tasks
            // below must complete without one.
            faulted += result.IsFaulted();
            if (result.IsFaulted()) result.StateRef()->MarkObserved();
        }
        if (request.IsValid()) {
            ASSERT_TRUE(request.IsCompletedSuccessfully()) << where.str();
        }
        if (gate.IsValid()) {
            ASSERT_TRUE(gate.IsCompletedSuccessfully()) << where.str();
            bool earned = gate.GetResult();
            granted += earned;
            // An unearned reward is explained by exactly one message, an earned one by none.
            ASSERT_EQ(box.shows, earned ? 0 : 1) << where.str();
        }
    }
    engine::Log::SetEcho(true);
    // The schedules reach both ends of every flow.
    EXPECT_GT(faulted, 0);
    EXPECT_GT(granted, 0);
}

}  // namespace
