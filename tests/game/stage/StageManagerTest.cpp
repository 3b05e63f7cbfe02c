/*
 * Plays the real main scene headless and checks its runs from the opening through three stages to
 * a game over or the all clear. Some tests let the autoplayer score, others remove it and set the
 * score by hand. A test loads the scene, sets the stage and targets it wants before pressing
 * start, then runs frames until an event line or a state appears and compares times or scores.
 * RunUntilEvent notices only lines emitted after it is called, while Saw searches all lines since
 * the test began.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/text/TextLabel.h"
#include "engine/text/Typewriter.h"
#include "engine/text/UILabel.h"
#include "game/speech/FukidashiManager.h"
#include "game/stage/MainSceneFixture.h"
#include "game/stage/StageCastPorts.h"
#include "game/stage/UiGameOver.h"
#include "game/stage/UiMessage.h"
#include "rhythm/SongPlayer.h"

using namespace engine;

namespace {

// The game's real flow, headless, with the autoplayer: whole runs and the timelines to the frame.
class StageManagerTest : public MainSceneFixture {
protected:
    // Presses start at the title and runs to the song of the current stage; returns the seconds
    // from the press to the song's first frame.
    double StartAndWaitForSong() {
        // Read before the press, so the whole lead-in is counted. If no song starts, the wait
        // gives up after 10 s and the large result fails a caller's comparison.
        const double pressed = host.Now();
        m->uiStartMenu->GetComponentInChildren<Button>()->Press();
        host.RunUntil([&] { return m->songManager->IsPlaying(); }, 10);
        return host.Now() - pressed;
    }
    IBeatFollower* Audience() { return m->audienceBeat; }
};

TEST_F(StageManagerTest, PerfectPlayRunsFromTheOpeningToTheAllClear) {
    Load();
    ASSERT_TRUE(RunUntilEvent("title", 120)) << "the opening ends at the title by itself";
    m->uiStartMenu->GetComponentInChildren<Button>()->Press();
    ASSERT_TRUE(RunUntilEvent("all clear", 500));
    // The fixture's autoplay hit rate of 1.0 makes these scores repeatable. Stage 2 starts from
    // the 16675 that stage 1 ended with, so its 30000 is a target for the running total.
    EXPECT_TRUE(Saw("stage 1 start score 0 need 7500"));
    EXPECT_TRUE(Saw("stage 1 clear score 16675"));
    EXPECT_TRUE(Saw("stage 2 start score 16675 need 30000"));
    EXPECT_TRUE(Saw("all clear score 97195"));  // flawless, the combo running on over the stages
    EXPECT_TRUE(m->allClear);
    EXPECT_TRUE(m->uiGameOver->Owner().ActiveSelf());
    // The all clear uses the same panel as a game over, but there is nothing left to continue.
    EXPECT_FALSE(m->uiGameOver->ContinueButton->Owner().ActiveSelf());
    EXPECT_EQ(interstitials.size(), 1u);
    // Back to the title: stage index 0, score reset.
    m->uiGameOver->TitleButton->Press();
    EXPECT_EQ(m->currentStage, 0);
    EXPECT_EQ(m->statsSystem->score, 0);
}

TEST_F(StageManagerTest, TheSongStartsThreePointThreeSecondsAfterTheStageStarts) {
    LoadAtTitle();
    // The press starts the stage in the same frame; the song plays from the frame 3.3 s later.
    EXPECT_NEAR(StartAndWaitForSong(), 3.3, host.Step() + 1e-9);
    EXPECT_TRUE(Saw("stage 1 start score 0 need 7500"));
}

TEST_F(StageManagerTest, StageOnesAudienceNeverPulsesAndStageTwosStartsAfterFourPointTwoSeconds) {
    LoadAtTitle();
    StartAndWaitForSong();
    bool pulsed = false;
    // The condition is also a probe: it notes an unpaused audience while the song plays and ends
    // the run when the song stops. Frames after the song are left out, because only the song
    // itself matters here.
    host.RunUntil(
        [&] {
            if (m->songManager->IsPlaying()) pulsed = pulsed || !Audience()->IsPaused();
            return !m->songManager->IsPlaying();
        },
        100);
    EXPECT_FALSE(pulsed) << "not during stage 1's song";
    // No press is needed this time: the autoplayer clears stage 1 and the game goes on to stage
    // 2's song by itself.
    ASSERT_TRUE(host.RunUntil([&] { return m->songManager->IsPlaying(); }, 60));
    const double songStart = host.Now();
    ASSERT_TRUE(host.RunUntil([&] { return !Audience()->IsPaused(); }, 10));
    EXPECT_NEAR(host.Now() - songStart, 4.2, host.Step() + 1e-9);
}

// One run against totals of 100, 250 and 400. Earning 120, 140 and 150 gives 120, 260 and 410,
// which passes all three; 120 and 100 give 220, which fails stage 2, so the third number is never
// used. The other two runs test the edge: exact totals pass, and 99 falls one point short.
struct Targets {
    int earned[3];  // points scored in each stage's song
    const char* outcome;
};

class CumulativeTargets : public StageManagerTest, public ::testing::WithParamInterface<Targets> {};

// The score carries over the stages: each stage's target is checked against the total so far.
TEST_P(CumulativeTargets, TheTotalDecidesEachStage) {
    LoadAtTitle();
    m->needScore = {100, 250, 400};
    for (int stage = 0; stage < 3; ++stage) {
        // Only the first stage waits for the start button; the later ones begin by themselves
        // after a clear.
        ASSERT_TRUE(host.RunUntil([&] { return m->IsStageRunning() || stage == 0; }, 60));
        if (stage == 0) {
            StartAndWaitForSong();
        } else {
            host.RunUntil([&] { return m->songManager->IsPlaying(); }, 60);
        }
        rhythm::SongPlayer& player = *m->songManager;
        // Left in place, the autoplayer could add points to the score set below.
        player.autoplay.reset();  // the test scores by hand
        // BeforeStageScore is the total the stage began with, so in the first run stage 2 sets 120
        // + 140 = 260.
        m->statsSystem->SetScore(m->BeforeStageScore + GetParam().earned[stage]);
        // Ends the song early; the next frame lets the stage manager judge the score.
        player.Stop();
        host.StepFrame();
        // The panel is up after a lost stage as well as after the all clear, and in both cases no
        // further stage follows.
        if (m->uiGameOver->Owner().ActiveSelf()) break;
        if (stage < 2) {
            // The loop counts from 0 and the event lines from 1, so after index 0 the line to wait
            // for is "stage 2 start".
            ASSERT_TRUE(RunUntilEvent("stage " + std::to_string(stage + 2) + " start", 60));
        }
    }
    // The outcome may already have been emitted during the loop, and RunUntilEvent would miss such
    // a line, so Saw is asked first.
    if (!Saw(GetParam().outcome)) RunUntilEvent(GetParam().outcome, 60);
    EXPECT_TRUE(Saw(GetParam().outcome)) << GetParam().outcome;
}

INSTANTIATE_TEST_SUITE_P(Runs, CumulativeTargets,
                         ::testing::Values(Targets{{120, 140, 150}, "all clear score 410"},
                                           Targets{{120, 100, 300}, "game over stage 2 score 220"},
                                           Targets{{100, 150, 150}, "all clear score 400"},
                                           Targets{{99, 0, 0}, "game over stage 1 score 99"}));

TEST_F(StageManagerTest, StageOneOffersNoContinueAndStageTwoRestoresItsStartingScore) {
    LoadAtTitle();
    // Stage 1 is passed easily, while 100000 is more than even a flawless run of all three stages
    // earns (97195), so stage 2 is sure to fail under the autoplayer.
    m->needScore = {100, 100000, 200000};
    StartAndWaitForSong();
    ASSERT_TRUE(RunUntilEvent("stage 1 clear", 100));
    ASSERT_TRUE(RunUntilEvent("game over stage 2", 200));
    const int stage2Start = m->BeforeStageScore;
    EXPECT_EQ(stage2Start, 16675);
    EXPECT_TRUE(m->uiGameOver->ContinueButton->Owner().ActiveSelf()) << "continue from stage 2 on";
    // Kept for the comparison after the continue: the score falls back to the stage's start, but
    // the combo must not.
    const int combo = m->statsSystem->combo;
    m->uiGameOver->ContinueButton->Press();
    host.StepFrame();
    EXPECT_EQ(gateCalls, 1);
    EXPECT_TRUE(Saw("continue stage 2 score 16675"));
    EXPECT_EQ(m->statsSystem->score, stage2Start);
    EXPECT_EQ(m->uiScore->Text(), "16675");
    EXPECT_EQ(m->statsSystem->combo, combo) << "the combo stays";
    EXPECT_EQ(m->currentStage, 1);
    EXPECT_TRUE(Saw("stage 2 start score 16675 need 100000"));
}

TEST_F(StageManagerTest, ARefusedContinueLeavesTheGameOverPanelAsItIs) {
    // The fixture's gate reads this flag when it is called, and so refuses the continue further
    // down.
    grantContinue = false;
    LoadAtTitle();
    m->needScore = {100000, 100000, 100000};
    StartAndWaitForSong();
    ASSERT_TRUE(RunUntilEvent("game over stage 1", 100));
    EXPECT_FALSE(m->uiGameOver->ContinueButton->Owner().ActiveSelf())
        << "stage 1 offers no continue";
    EXPECT_EQ(m->uiGameOver->tmpStage->Text(), "game_over") << "the scene's headline";
    EXPECT_EQ(m->uiGameOver->tmpNeedScore->Text(), "messaeg_need_score");
    // Stage 1's panel lays the title control into the share control's column.
    EXPECT_FLOAT_EQ(m->uiGameOver->TitleButton->GetTransform().Position().x,
                    m->uiGameOver->ShareButton->GetTransform().Position().x);
    // Stage 1 shows no continue button to press, so the stage index is moved on by hand and the
    // continue is called directly.
    m->currentStage = 1;  // as if stage 2 had failed
    m->ContinueStage().Forget();
    // Nothing awaits the continue, so a few frames give it time to act before the test checks that
    // nothing changed.
    host.StepFrames(3);
    EXPECT_TRUE(m->uiGameOver->Owner().ActiveSelf());
    EXPECT_FALSE(Saw("continue stage 2 score 0"));
}

TEST_F(StageManagerTest, TheStageThreeCheckEndsTheSongOnePointBelowTheTarget) {
    LoadAtTitle();
    // The index counts from 0, so this starts the run at stage 3. It must be set before the start
    // button is pressed.
    m->currentStage = 2;
    m->needScore = {0, 0, 5000};
    const double toSong = StartAndWaitForSong();
    EXPECT_NEAR(toSong, 3.3, host.Step() + 1e-9);
    const double songStart = host.Now();
    m->songManager->autoplay.reset();
    // Just before the check (4.5 s + 60.5 s into the song) the score is one point short.
    host.AdvanceSeconds(64.9);
    m->statsSystem->SetScore(4999);
    ASSERT_TRUE(RunUntilEvent("game over stage 3 score 4999", 1));
    EXPECT_NEAR(host.Now() - songStart, 65.0, host.Step() + 1e-9);
    EXPECT_FALSE(m->songManager->IsPlaying()) << "the song had time left but ended";
    EXPECT_TRUE(m->uiGameOver->ContinueButton->Owner().ActiveSelf());
}

TEST_F(StageManagerTest, ATargetMetAtTheCheckOpensTheCaveWhileTheSongGoesOn) {
    LoadAtTitle();
    m->currentStage = 2;
    m->needScore = {0, 0, 5000};
    StartAndWaitForSong();
    m->songManager->autoplay.reset();
    host.AdvanceSeconds(64.9);
    // Exactly the target: reaching it is enough, where one point less ended the song in the test
    // before.
    m->statsSystem->SetScore(5000);
    ASSERT_TRUE(RunUntilEvent("stage 3 check score 5000 passed", 1));
    EXPECT_TRUE(m->songManager->IsPlaying());
    EXPECT_TRUE(m->amaterasu->Object().ActiveSelf());
    EXPECT_EQ(m->amaterasu->CurrentSequence(), "dance");
    host.AdvanceSeconds(8);  // the zooms in and out are over
    Camera* camera = Camera::Main();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);
    EXPECT_NEAR(camera->GetTransform().Position().y, 0, 1e-5);
    EXPECT_FLOAT_EQ(m->shiningGrotlen->GetColor().a, 1);
    for (Light2D* light : m->normalLights) {
        EXPECT_FALSE(light->Owner().ActiveSelf()) << "the disco took over";
    }
}

TEST_F(StageManagerTest, ACheckLeftOverFromAnEarlierAttemptJudgesNothing) {
    grantContinue = true;
    LoadAtTitle();
    m->currentStage = 2;
    m->needScore = {0, 0, 100000};
    StartAndWaitForSong();
    m->songManager->autoplay.reset();
    host.AdvanceSeconds(20);
    // With the target unmet, stopping the song at 20 s brings the game over. The first attempt's
    // check was still 45 s away and would fall into the retry, well before the retry's own check
    // at 65 s.
    m->songManager->Stop();  // an early game over, then a continue
    host.StepFrame();
    m->ContinueStage().Forget();
    host.RunUntil([&] { return m->songManager->IsPlaying(); }, 10);
    // The clock starts anew with the retry's song. A leftover check would end it too early and
    // miss the expected 65 s.
    const double retry = host.Now();
    ASSERT_TRUE(RunUntilEvent("game over stage 3", 100));
    EXPECT_NEAR(host.Now() - retry, 65.0, host.Step() + 1e-9)
        << "only the retry's own check ends it";
}

TEST_F(StageManagerTest, TheCaveScenesEndWithTheDoorBackAndTheGoddessHidden) {
    LoadAtTitle();
    // Where the door stands before the cave scene moves it; it must be back there when stage 2
    // starts.
    const Vector3 door = m->grotlen->transform.Position();
    StartAndWaitForSong();
    ASSERT_TRUE(RunUntilEvent("stage 1 clear", 100));
    bool zoomed = false;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            // The zoom to size 3 is over again before stage 2 runs, so it has to be caught on the
            // way, in the frames between.
            zoomed = zoomed || Camera::Main()->OrthographicSize() <= 3.0f + 1e-4f;
            return m->IsStageRunning() && m->currentStage == 1;
        },
        60));
    EXPECT_TRUE(zoomed);
    EXPECT_NEAR(m->grotlen->transform.Position().x, door.x, 1e-4);
    EXPECT_NEAR(m->grotlen->transform.Position().y, door.y, 1e-4);
    EXPECT_FALSE(m->amaterasu->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Camera::Main()->OrthographicSize(), 5);
}

TEST_F(StageManagerTest, SkippingTheOpeningAtAnyMomentLeavesTheTitle) {
    // The times are spread over the opening, so the skip cuts into different steps of it. The
    // scene is loaded anew for each one.
    for (double at : {0.5, 3.0, 6.0, 16.0, 19.5, 26.0}) {
        SCOPED_TRACE(at);
        Load();
        host.AdvanceSeconds(at);
        m->SkipOpeing();
        EXPECT_TRUE(m->fukidashiManager->fukidashis.empty());
        EXPECT_FALSE(m->uiMessage->Owner().ActiveSelf()) << "hidden at once, no fade";
        EXPECT_TRUE(m->uiStartMenu->ActiveSelf());
        EXPECT_FALSE(m->uiOpening->ActiveSelf());
        EXPECT_FALSE(m->amaterasu->Object().ActiveSelf());
        const Vector3 door = m->grotlen->transform.Position();
        host.AdvanceSeconds(2);  // nothing of the opening moves on
        // The door has to rest at (-0.25, 2.2). Its height is the one read right after the skip,
        // its x the one two seconds later, when a movement still running would have carried it
        // away.
        EXPECT_FLOAT_EQ(m->grotlen->transform.Position().x, -0.25f);
        EXPECT_FLOAT_EQ(door.y, 2.2f);
        EXPECT_FLOAT_EQ(m->globalLight->Intensity(), 0.4f);
        EXPECT_FALSE(m->IsOpeningRunning());
    }
}

TEST_F(StageManagerTest, TheOpeningsNarrationHoldsLongerInEnglish) {
    struct Case {
        Lang lang;
        double expectedHold;  // seconds from typing to fade-out of the first line
    };
    for (Case c : {Case{Lang::Japanese, 3.0}, Case{Lang::English, 6.0}}) {
        SCOPED_TRACE(static_cast<int>(c.lang));
        LangManager::ChangeLang(c.lang);
        Load();
        UiMessage& narration = *m->uiMessage;
        ASSERT_TRUE(host.RunUntil([&] { return narration.typeWriter->IsPlaying(); }, 60));
        // Both ends of the measured time have one frame taken off, so the correction cancels out.
        // The tolerance is two frames, one for noticing each end.
        const double typing = host.Now() - host.Step();
        // The first drop of the text's alpha below 1 marks the start of the fade-out.
        ASSERT_TRUE(host.RunUntil([&] { return narration.tmp->GetColor().a < 1; }, 20));
        EXPECT_NEAR(host.Now() - host.Step() - typing, c.expectedHold, 2 * host.Step() + 1e-9);
    }
    // The loop ended in English, so D doubles its seconds here: 3 becomes 6, as in the measured
    // hold. In Chinese the value stays as it is.
    EXPECT_FLOAT_EQ(StageManager::D(3), 6);
    LangManager::ChangeLang(Lang::TraditionalChinese);
    EXPECT_FLOAT_EQ(StageManager::D(3), 3);
}

}  // namespace
