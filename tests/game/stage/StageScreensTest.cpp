/*
 * Drives the stage screens one at a time on a headless host. Most tests build a small tree of
 * scene objects by hand, set the component's public widget fields, then step simulated time and
 * check texts, alphas, positions and active flags. The fixture's host is the clock behind fades,
 * typing and routines, so these move on only when a test advances it. The score text and share
 * link tests call static functions instead; the link's host is process-wide state, which its test
 * puts back at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/l10n/LocalizationTable.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "engine/task/Routine.h"
#include "engine/text/Typewriter.h"
#include "engine/text/UILabel.h"
#include "game/stage/MessageDisplay.h"
#include "game/stage/ScoreText.h"
#include "game/stage/ShareLink.h"
#include "game/stage/UiBeforeStage.h"
#include "game/stage/UiGameOver.h"
#include "game/stage/UiMessage.h"

using namespace engine;

namespace {

class StageScreensTest : public ::testing::Test {
protected:
    template <class T>
    T& Make(SceneObject& parent, const char* name) {
        auto& o = SceneObject::Create(name, &parent);
        // The rect goes on first, so T already finds it on its object when it is added.
        o.AddComponent<RectTransform>();
        return o.AddComponent<T>();
    }
    UiGameOver& GameOverPanel() {
        auto& panel = SceneObject::Create("GameOver");
        // Switched off before the component is attached, so a test starts from a hidden panel.
        panel.SetActive(false);
        auto& g = panel.AddComponent<UiGameOver>();
        g.tmpStage = &Make<UILabel>(panel, "stage");
        g.tmpNeedScore = &Make<UILabel>(panel, "need");
        g.bg = &Make<UIImage>(panel, "bg");
        g.ContinueButton = &Make<Button>(panel, "continue");
        g.TitleButton = &Make<Button>(panel, "title");
        g.ShareButton = &Make<Button>(panel, "share");
        // Distinct x values tell the slots apart: the title button is expected at 4 while the
        // continue button is hidden, and back at its own 0 once that returns.
        g.ContinueButton->GetTransform().SetPosition({-4, -1, 0});
        g.TitleButton->GetTransform().SetPosition({0, -1, 0});
        g.ShareButton->GetTransform().SetPosition({4, -1, 0});
        return g;
    }
    HeadlessHost host;
};

TEST_F(StageScreensTest, ScoreTextsFillEveryPlaceholder) {
    EXPECT_EQ(ScoreText::Fill("$score and $score", 42), "42 and 42");
    EXPECT_EQ(ScoreText::Fill("no number", 42), "no number");
    EXPECT_EQ(ScoreText::Fill("$score$score", 7), "77");
}

TEST_F(StageScreensTest, TheBeforeStagePanelFadesInAndOutInThreeTenths) {
    auto& panel = SceneObject::Create("Before");
    auto& b = panel.AddComponent<UiBeforeStage>();
    b.tmpStage = &Make<UILabel>(panel, "stage");
    b.tmpNeedScore = &Make<UILabel>(panel, "need");
    b.bg = &Make<UIImage>(panel, "bg");
    for (int round = 0; round < 2; ++round) {  // a second Show starts again from nothing
        b.Show(2, 22000);
        // In the second round the background comes in at the 0.5 left by the first, so a 0 here
        // proves that Show resets it.
        EXPECT_FLOAT_EQ(b.bg->GetColor().a, 0);
        EXPECT_EQ(b.tmpStage->Text(), "stage 2");
        EXPECT_EQ(b.tmpNeedScore->Text(), "target_score 22000");
        // One step past 0.3 s, so the frame that completes the fade has run. The text ends opaque,
        // the background at half.
        host.AdvanceSeconds(0.3 + host.Step());
        EXPECT_FLOAT_EQ(b.tmpStage->GetColor().a, 1);
        EXPECT_FLOAT_EQ(b.bg->GetColor().a, 0.5f);
    }
    b.Hide();
    // Brackets the end of the fade: one step before 0.3 s the panel must still be active, and two
    // steps later, one past the end, it must be off.
    host.AdvanceSeconds(0.3 - host.Step());
    EXPECT_TRUE(panel.ActiveSelf());
    host.AdvanceSeconds(2 * host.Step());
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FLOAT_EQ(b.bg->GetColor().a, 0);
}

TEST_F(StageScreensTest, TheTitleControlReturnsExactlyToItsPlace) {
    UiGameOver& g = GameOverPanel();
    g.Show(9000, false);
    EXPECT_FALSE(g.ContinueButton->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(g.TitleButton->GetTransform().Position().x, 4);
    EXPECT_FLOAT_EQ(g.TitleButton->GetTransform().Position().y, -1);
    g.RefreshContinueButton(true);
    EXPECT_TRUE(g.ContinueButton->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(g.TitleButton->GetTransform().Position().x, 0);
    EXPECT_EQ(g.tmpNeedScore->Text(), "messaeg_need_score")
        << "a text without $score stays as it is";
}

TEST_F(StageScreensTest, TheNarrationFadesOutAfterItsDurationWhateverTheTyping) {
    // 45 characters in 3 s is 15 a second, so the 60 characters below would need about 4 s: the
    // fade-out has to cut the typing short. A duration of 0 leaves next to nothing typed.
    struct Case {
        float duration;
        int charactersAtFadeOut;
    };
    for (Case c : {Case{3, 45}, Case{0, 0}}) {
        SCOPED_TRACE(c.duration);
        auto& panel = SceneObject::Create("Narration");
        auto& n = panel.AddComponent<UiMessage>();
        n.tmp = &Make<UILabel>(panel, "tmp");
        n.typeWriter = &n.tmp->Owner().AddComponent<Typewriter>();
        n.bg = &Make<UIImage>(panel, "bg");
        bool done = false;
        // The coroutine takes its data as parameters because captures would live in the lambda
        // object, not in the coroutine frame. The references stay valid as `n` and `done` outlast
        // the wait below.
        auto run = [](UiMessage& m, float d, bool& flag) -> Routine {
            co_await m.Show(std::string(60, 'x'), d);
            flag = true;
        };
        StartRoutine(panel, run(n, c.duration, done));
        // Waiting for the background's full 0.5 first puts the fade-in behind us, so a text alpha
        // below 1 afterwards means the fade-out.
        ASSERT_TRUE(host.RunUntil([&] { return n.bg->GetColor().a >= 0.5f; }, 2));
        ASSERT_TRUE(host.RunUntil([&] { return n.tmp->GetColor().a < 1; }, 10));
        EXPECT_NEAR(n.typeWriter->RevealedCount(), c.charactersAtFadeOut, 1);
        ASSERT_TRUE(host.RunUntil([&] { return done; }, 2));
        EXPECT_FALSE(panel.ActiveSelf());
        SceneObject::Destroy(&panel);
    }
}

TEST_F(StageScreensTest, TheMessageBoxWaitsForOk) {
    auto& box = SceneObject::Create("Box");
    box.SetActive(false);
    auto& d = box.AddComponent<MessageDisplay>();
    d.TitleText = &Make<UILabel>(box, "title");
    d.MessageText = &Make<UILabel>(box, "message");
    d.OkButton = &Make<Button>(box, "ok");
    // The task stays pending across frames until OK is pressed; its completion is checked one
    // frame after the press.
    Task<void> shown = d.Show("Error", "No video");
    host.StepFrames(5);
    EXPECT_TRUE(box.ActiveSelf());
    EXPECT_EQ(d.MessageText->Text(), "No video");
    EXPECT_FALSE(shown.IsCompleted());
    d.OkButton->Press();
    host.StepFrame();
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(box.ActiveSelf());
}

TEST_F(StageScreensTest, OnlyAPlainHostMakesTheShareLink) {
    EXPECT_TRUE(ShareLink::SetHost("games.example.org:8443"));
    EXPECT_EQ(ShareLink::Url(), "https://games.example.org:8443/s/Lumivale");
    for (const char* bad :
         {"", "evil.example/path", "a b", "host:port", "x.example:99999", "-x", "@x"})
        EXPECT_FALSE(ShareLink::SetHost(bad)) << bad;
    // A refused host changes nothing: after seven refusals the first one is still set.
    EXPECT_EQ(ShareLink::Host(), "games.example.org:8443");
    EXPECT_EQ(ShareLink::OnHost("https://$host/privacy/en"),
              "https://games.example.org:8443/privacy/en");
    ShareLink::SetHost(ShareLink::kDefaultHost);
}

}  // namespace
