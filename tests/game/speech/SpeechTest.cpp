/*
 * Tests speech bubbles and the voice that goes with them on the headless host's clock: how long a
 * bubble lives, when a routine waiting on it goes on, how its text types in, and which voice a
 * stop reaches. Times may be off by one frame, since the tests see changes only between frames.
 * Sounds are counted from captured log lines instead of being heard. The language, the current
 * voice and the log are global, so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Routine.h"
#include "engine/text/Typewriter.h"
#include "engine/text/WorldLabel.h"
#include "game/speech/Fukidashi.h"
#include "game/speech/FukidashiManager.h"
#include "game/speech/FukidashiTemplate.h"
#include "game/speech/SpeakSoundPlayer.h"
#include "game/startup/LangManager.h"

using namespace engine;

namespace {

class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        LangManager::ResetForTests();
        SpeakSoundPlayer::ResetForTests();
        Log::SetEcho(false);
        auto& object = SceneObject::Create("Bubbles");
        manager = &object.AddComponent<FukidashiManager>();
        // The manager receives the building function itself, not a finished bubble, so no scene
        // has to supply a template.
        manager->bubbleTemplate = FukidashiTemplate::Build;
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetEcho(true);
        SpeakSoundPlayer::ResetForTests();
        LangManager::ResetForTests();
    }
    // Adds a bubble, waits on it at once as the story scenes do; returns the seconds until the
    // wait ended (negative: still waiting after `maxSeconds`).
    double LifeOf(float duration, bool correct, float after = 0, double maxSeconds = 20) {
        Fukidashi& f = manager->add(0, 0, "Hello", duration);
        bool done = false;
        auto waiter = [](Fukidashi& b, bool c, float a, bool& d) -> Routine {
            co_await b.WaitForCompletion(a, c);
            d = true;
        };
        StartRoutine(manager->Owner(), waiter(f, correct, after, done));
        const double start = host.Now();
        if (!host.RunUntil([&] { return done; }, maxSeconds)) return -1;
        return host.Now() - start;
    }
    int CharLines() {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. Its true or false adds 1 or 0 to the count.
        for (auto& line : Log::Captured()) n += line.rfind("char ", 0) == 0;
        return n;
    }

    // As a member, the host exists before SetUp runs and creates the first objects.
    HeadlessHost host;
    FukidashiManager* manager = nullptr;
};

TEST_F(SpeechTest, ABubbleLivesItsDurationStretchedByHalfForEnglish) {
    struct Case {
        Lang lang;
        float duration;
        bool correct;
        double lives;
    };
    // Only English together with `correct` stretches the life, by a factor of 1.5: 1.6 s becomes
    // 2.4 s and 2.6 s becomes 3.9 s. The last case is English without `correct` and stays at 1.6
    // s.
    for (Case c : {Case{Lang::Japanese, 1.6f, true, 1.6}, Case{Lang::English, 1.6f, true, 2.4},
                   Case{Lang::TraditionalChinese, 2.6f, true, 2.6},
                   Case{Lang::English, 2.6f, true, 3.9}, Case{Lang::English, 1.6f, false, 1.6}}) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.lang) << " " << c.duration << " " << c.correct);
        LangManager::ChangeLang(c.lang);
        EXPECT_NEAR(LifeOf(c.duration, c.correct), c.lives, host.Step() + 1e-6);
        host.StepFrame();
        EXPECT_TRUE(manager->fukidashis.empty()) << "removed at the end of its life";
    }
}

TEST_F(SpeechTest, AWaitEndsItsExtraTimeAfterTheBubbleIsGone) {
    // 1.0 s of life and 0.5 s of extra time give 1.5 s. The language left by the reset is not
    // English, so nothing is stretched.
    EXPECT_NEAR(LifeOf(1.0f, true, 0.5f), 1.5, host.Step() + 1e-6);
}

TEST_F(SpeechTest, ABubbleWithoutDurationStaysUntilRemoveAll) {
    // A duration of 0 means no time limit. LifeOf gives up after 30 s and returns -1.
    EXPECT_LT(LifeOf(0, true, 0, 30), 0) << "its wait never ends";
    ASSERT_EQ(manager->fukidashis.size(), 1u);
    Fukidashi* f = manager->fukidashis[0];
    EXPECT_FALSE(f->isDead);
    manager->removeAll();
    EXPECT_TRUE(manager->fukidashis.empty());
    // The pointer was taken before the list was emptied and is read before another frame runs.
    EXPECT_FALSE(f->Owner().ActiveSelf()) << "gone from the screen at once";
    manager->removeAll();  // an empty manager: nothing happens
    host.StepFrame();
}

TEST_F(SpeechTest, DeathIsAnnouncedOnce) {
    Fukidashi& f = manager->add(0, 0, "Hi", 0);
    int deaths = 0;
    f.lifeOverEvent.AddListener([&] { deaths++; });
    // Gives a limit to a bubble that was added without one. It dies after 0.1 s, and the rest of
    // the second leaves time for a second announcement to show up.
    f.setLife(0.1f);
    host.AdvanceSeconds(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(f.isDead);
}

TEST_F(SpeechTest, ThirtyCharactersTypeInOverTwoSecondsAndTheBackgroundFitsThem) {
    Fukidashi& f = manager->add(0, 0, std::string(30, 'a'), 10);
    host.StepFrame();  // the bubble starts
    // The frame just stepped already belongs to the typing time, so its length is taken off again.
    // Thirty characters in 2 s make 15 a second.
    const double start = host.Now() - host.Step();
    ASSERT_TRUE(host.RunUntil([&] { return !f.typeWriter->IsPlaying(); }, 5));
    EXPECT_NEAR(host.Now() - start, 2.0, host.Step() + 1e-6);
    EXPECT_FLOAT_EQ(f.bg->SlicedSize().x,
                    f.text->GetPreferredWidth() + Fukidashi::kBackgroundMargin);
}

TEST_F(SpeechTest, TheNewestVoiceIsTheOneStoppedAndAnOlderOnePlaysOn) {
    Log::StartCapture();
    auto& a = SceneObject::Create("A");
    auto& b = SceneObject::Create("B");
    SpeakSoundPlayer::Stop();  // before any Play: nothing
    SpeakSoundPlayer::Play(a, nullptr, nullptr);
    host.AdvanceSeconds(0.1);
    SpeakSoundPlayer::Play(b, nullptr, nullptr);
    SpeakSoundPlayer::Stop();  // stops B's voice
    // Long enough for A's whole pattern of about 4.67 s to run out.
    host.AdvanceSeconds(6);
    EXPECT_EQ(CharLines(), 17 + 1) << "A's whole pattern and B's first sound";
    EXPECT_FALSE(SpeakSoundPlayer::HasCurrentVoice()) << "A's end cleared the slot";
}

TEST_F(SpeechTest, AFullVoiceLastsItsPattern) {
    // 11 pauses of 0.25 s and 6 of 0.32 s; each pause resumes at the first frame after it, so
    // at 60 frames a second the 0.32 s pauses end a fraction of a frame late.
    Log::StartCapture();
    auto& a = SceneObject::Create("A");
    // The pauses add up to 11 * 0.25 + 6 * 0.32 = 4.67 s, one after each of the 17 sounds. The
    // last sound comes one 0.32 s pause before the end, at 4.35 s, so 16 are logged at 4.3 s and
    // 17 at 4.5 s. The voice keeps its slot through that last pause and has given it up by 4.9 s.
    SpeakSoundPlayer::Play(a, nullptr, nullptr);
    host.AdvanceSeconds(4.3);
    EXPECT_EQ(CharLines(), 16);
    host.AdvanceSeconds(0.2);
    EXPECT_EQ(CharLines(), 17) << "the last sound starts about 4.35 s after Play";
    EXPECT_TRUE(SpeakSoundPlayer::HasCurrentVoice());
    host.AdvanceSeconds(0.4);
    EXPECT_FALSE(SpeakSoundPlayer::HasCurrentVoice()) << "and the voice ends about 4.67 s after it";
    EXPECT_EQ(CharLines(), 17);
}

TEST_F(SpeechTest, SoundNamesFollowTheCharacter) {
    // The number goes at the end in both names; "oni" adds its own part before it, while "pomelu"
    // gets the plain name.
    EXPECT_EQ(SpeakSoundPlayer::getSoundName("pomelu", 1), "speak1");
    EXPECT_EQ(SpeakSoundPlayer::getSoundName("oni", 2), "speak_oni2");
}

}  // namespace
