#include "game/pause/PauseMenu.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/WorldPause.h"
#include "engine/input/Button.h"
#include "engine/input/Input.h"
#include "engine/input/WindowFocus.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/speech/FukidashiManager.h"
#include "game/stage/MainSceneFixture.h"
#include "game/stage/StageCastPorts.h"
#include "rhythm/SongPlayer.h"

using namespace engine;

namespace {

// What happened in a run of stage 3, in seconds since the start was pressed.
struct Happening {
    double at;
    std::string what;
};

class PauseMenuTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        Input::Install();  // the keys reach the game as the host's would
    }
    void TearDown() override {
        Input::Uninstall();
        MainSceneFixture::TearDown();
    }
    PauseMenu& Pause() { return *m->Owner().GetComponent<PauseMenu>(); }

    void PressKey(Key key) {
        Input::Enqueue(InputEvent::KeyEvent(InputEventType::KeyDown, host.Now(), key));
        Input::Enqueue(
            InputEvent::KeyEvent(InputEventType::KeyUp, host.Now() + host.Step() / 2, key));
        host.StepFrame();
    }

    void StartStage3() {
        LoadAtTitle();
        m->currentStage = 2;
        m->needScore = {0, 0, 5000};  // the check passes: the cave opens while the song goes on
        m->uiStartMenu->GetComponentInChildren<Button>()->Press();
    }

    // Esc `pauseAt` seconds after the start (none: no pause); the world stands still for exactly
    // 600 frames (10 s), the count-in included. Runs to the all clear.
    std::vector<Happening> RunStage3(std::optional<double> pauseAt) {
        // Every run from time 0, as a fresh host would: clocks that began elsewhere round
        // differently.
        ResetEngine();
        Input::Install();
        StartStage3();
        const double start = host.Now();
        std::vector<Happening> log;
        auto note = [&](const std::string& what) { log.push_back({host.Now() - start, what}); };
        size_t nextEvent = events.size();
        m->songManager->onJudgement.AddListener([&](const rhythm::Judgement& j) {
            note("judged " + std::to_string(j.note) + " grade " +
                 std::to_string(static_cast<int>(j.grade)) + " error " + std::to_string(j.error) +
                 " at song " + std::to_string(j.time));
        });
        // The world's look, frame by frame: sequences, tweens and speech bubbles show in it.
        std::string lastLook;
        FukidashiManager* bubbles = m->Owner().GetComponent<FukidashiManager>();
        const int hook = FrameLoop::AddHook(FramePhase::LateUpdate, [&] {
            for (; nextEvent < events.size(); ++nextEvent) note(events[nextEvent]);
            char look[160];
            std::snprintf(look, sizeof look, "camera %.4f goddess %d bubbles %zu disco %d",
                          Camera::Main()->OrthographicSize(),
                          m->amaterasu->Object().ActiveSelf() ? 1 : 0, bubbles->fukidashis.size(),
                          m->flashLights[0]->Owner().ActiveSelf() ? 1 : 0);
            if (look != lastLook) note(look);
            lastLook = look;
        });
        if (pauseAt) {
            // Whole frames only: a shorter last frame would put this run's frames off the other's.
            host.StepFrames(static_cast<int>(std::lround(*pauseAt / host.Step())));
            PressKey(Key::Escape);
            EXPECT_EQ(Pause().GetState(), PauseMenu::State::Menu);
            const int countFrames =
                static_cast<int>(std::ceil(Pause().CountInSeconds() / host.Step() - 1e-9));
            host.StepFrames(600 - countFrames - 1);
            PressKey(Key::Return);  // resume is chosen first
            EXPECT_EQ(Pause().GetState(), PauseMenu::State::CountIn);
            host.StepFrames(countFrames - 1);
            EXPECT_EQ(Pause().GetState(), PauseMenu::State::CountIn);
            host.StepFrame();
            EXPECT_EQ(Pause().GetState(), PauseMenu::State::Running);
            EXPECT_NEAR(Time::UnscaledSeconds() - Time::WorldUnscaledSeconds(), 10.0, 1e-9);
        }
        EXPECT_TRUE(RunUntilEvent("all clear", 400));
        host.StepFrame();
        FrameLoop::RemoveHook(hook);
        return log;
    }
};

TEST_F(PauseMenuTest, TenSecondsOfPauseAnywhereInStageThreeShiftEverythingAfterByTenSeconds) {
    const std::vector<Happening> plain = RunStage3(std::nullopt);
    ASSERT_GT(plain.size(), 100u);
    auto seen = [&](const std::string& prefix) {
        for (const Happening& h : plain)
            if (h.what.rfind(prefix, 0) == 0) return h.at;
        return -1.0;
    };
    ASSERT_NEAR(seen("stage 3 check score"), 3.3 + 4.5 + 60.5, 0.02)
        << "the interlude's delay ends in the check";
    ASSERT_GT(seen("all clear"), 100);
    // The panel before the song, inside the interlude's unscaled delay (early and just before
    // the check it ends in), and in the cave scene while the song goes on.
    for (double pauseAt : {1.0, 33.3, 68.1, 70.3}) {
        SCOPED_TRACE(pauseAt);
        events.clear();
        const std::vector<Happening> paused = RunStage3(pauseAt);
        ASSERT_EQ(paused.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(paused[i].what, plain[i].what);
            // The key is read in the frame after pauseAt; what that frame does happens before the
            // pause.
            const double shift = plain[i].at <= pauseAt + host.Step() + 1e-9 ? 0.0 : 10.0;
            EXPECT_NEAR(paused[i].at, plain[i].at + shift, 1e-6) << plain[i].what;
        }
    }
}

TEST_F(PauseMenuTest, EscOutsideAStageOpensNothingAndLosesNothing) {
    LoadAtTitle();
    PressKey(Key::Escape);
    EXPECT_EQ(Pause().GetState(), PauseMenu::State::Running);
    EXPECT_FALSE(WorldPause::IsPaused());
    EXPECT_TRUE(m->uiStartMenu->ActiveSelf());
    WindowFocus::ReportLost();
    host.StepFrame();
    EXPECT_FALSE(WorldPause::IsPaused());
}

TEST_F(PauseMenuTest, LosingTheFocusPausesAndTheMenuGoesBackToTheTitleOrRestarts) {
    StartStage3();
    host.AdvanceSeconds(10);
    WindowFocus::ReportLost();
    host.StepFrame();
    EXPECT_TRUE(WorldPause::IsPaused());
    const double songAt = m->songManager->SongTime();
    host.AdvanceSeconds(5);
    EXPECT_EQ(m->songManager->SongTime(), songAt);

    // Arrows wrap; Enter on "restart" starts stage 3 again from its starting score.
    PressKey(Key::Up);
    EXPECT_EQ(Pause().Selected(), PauseMenu::Title);
    PressKey(Key::Up);
    EXPECT_EQ(Pause().Selected(), PauseMenu::Restart);
    m->statsSystem->SetScore(1234);
    PressKey(Key::Return);
    host.StepFrame();  // the scene loads afresh
    m = SceneManager::ActiveScene().FindRoot("StageManager")->GetComponent<StageManager>();
    EXPECT_FALSE(WorldPause::IsPaused());
    ASSERT_TRUE(host.RunUntil([&] { return m->songManager->IsPlaying(); }, 10));
    EXPECT_EQ(m->currentStage, 2);
    EXPECT_EQ(m->statsSystem->score, 0);
    EXPECT_FALSE(m->uiStartMenu->ActiveSelf());

    // Esc again, then "back to title" with the mouse's button.
    PressKey(Key::Escape);
    ASSERT_EQ(Pause().GetState(), PauseMenu::State::Menu);
    Pause().buttons[PauseMenu::Title]->Press();
    host.StepFrames(2);
    m = SceneManager::ActiveScene().FindRoot("StageManager")->GetComponent<StageManager>();
    EXPECT_TRUE(m->uiStartMenu->ActiveSelf());
    EXPECT_FALSE(m->IsStageRunning());
    EXPECT_FALSE(WorldPause::IsPaused());
}

}  // namespace
