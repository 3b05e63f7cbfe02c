#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/input/Button.h"
#include "game/stage/MainSceneFixture.h"
#include "game/stage/OpenUrlButtonHelper.h"
#include "game/stage/UiGameOver.h"
#include "platform/ScreenCapture.h"
#include "platform/services/Paths.h"
#include "platform/services/RecordingShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "rhythm/SongPlayer.h"

namespace {

// The end of a run: its screenshot, the share text and the web pages it opens.
class StageShareTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        auto& table = engine::LocalizationTable::Main();
        // The placeholder occurs twice, so a replacement that stopped after the first would show
        // up in the shared text.
        table.Set("Japanese", "share_gameover", "Only $score, and $score again");
        table.Set("Japanese", "share_allclear", "All clear with $score");
        table.Set("Japanese", "hashtag", "#Lumivale");
        table.Set("Japanese", "PrivacyPolicyUrl", "https://$host/privacy/ja");
        table.SetCurrentLanguage("Japanese");
        platform::ShareSheet::SetShared(sheet);
        platform::UrlOpener::SetShared(
            std::make_shared<platform::UrlOpener>([this](const std::vector<std::string>& argv) {
                // The URL is the last argument of the command. Returning true reports success
                // without starting a browser.
                opened.push_back(argv.back());
                return true;
            }));
        // A 4x2 "screen" as the renderer would hand it over.
        platform::ScreenCapture::SetSource([this](platform::RgbImage& out) {
            out.width = 4;
            out.height = 2;
            // Three bytes a pixel, 24 in all, each set to `shade`; a test changes that field to
            // get a different picture.
            out.pixels.assign(4 * 2 * 3, shade);
            return true;
        });
    }
    void TearDown() override {
        // Undone before the base teardown, the reverse of the order in SetUp.
        platform::ScreenCapture::SetSource(nullptr);
        platform::ShareSheet::SetShared(nullptr);
        platform::UrlOpener::SetShared(nullptr);
        MainSceneFixture::TearDown();
    }
    // Plays stage index `stage` to its end with `earned` points.
    void FinishStage(int stage, int earned) {
        // Set before the press, so the run starts at this stage rather than at the first.
        m->currentStage = stage;
        m->uiStartMenu->GetComponentInChildren<engine::Button>()->Press();
        host.RunUntil([&] { return m->songManager->IsPlaying(); }, 10);
        // The autoplayer goes before the score is set, so its hits can't add to `earned`. Stop
        // then ends the song early, and the frame after it lets the flow react.
        m->songManager->autoplay.reset();
        m->statsSystem->SetScore(earned);
        m->songManager->Stop();
        host.StepFrame();
    }

    std::shared_ptr<platform::RecordingShareSheet> sheet =
        std::make_shared<platform::RecordingShareSheet>();
    std::vector<std::string> opened;
    uint8_t shade = 10;
};

TEST_F(StageShareTest, AGameOverSharesItsScoreAndTheScreenshot) {
    LoadAtTitle();
    // 321 is below the 500 asked for, so the run ends in a game over.
    m->needScore = {500, 500, 500};
    FinishStage(0, 321);
    const std::string shot =
        platform::Paths::Join(platform::Paths::TemporaryCacheDir(), "shared img.png");
    EXPECT_EQ(m->ScreenShotfilePath, shot);
    ASSERT_TRUE(std::filesystem::exists(shot));
    m->uiGameOver->ShareButton->Press();
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].text,
              "Only 321, and 321 again https://lumivale.example/s/Lumivale #Lumivale");
    EXPECT_EQ(sheet->shares[0].files, std::vector<std::string>{shot});
}

TEST_F(StageShareTest, TheAllClearSharesItsOwnTextAndTheNextStageForgetsIt) {
    LoadAtTitle();
    // Index 2 is the last stage, and 150 meets its 100, so this run is an all clear.
    m->needScore = {0, 0, 100};
    FinishStage(2, 150);
    host.StepFrames(2);
    EXPECT_TRUE(m->allClear);
    EXPECT_EQ(m->ShareText(), "All clear with 150 https://lumivale.example/s/Lumivale #Lumivale");
    m->uiGameOver->TitleButton->Press();
    m->uiStartMenu->GetComponentInChildren<engine::Button>()->Press();
    host.StepFrame();
    EXPECT_FALSE(m->allClear) << "false again from the next stage start";
    // A match at position 0 means the text starts with "Only ", so the game over wording is back.
    EXPECT_EQ(m->ShareText().rfind("Only ", 0), 0u);
}

TEST_F(StageShareTest, EachRunsEndReplacesTheOneScreenshot) {
    LoadAtTitle();
    m->needScore = {500, 500, 500};
    FinishStage(0, 1);
    const std::string dir = platform::Paths::TemporaryCacheDir();
    const auto first =
        std::filesystem::last_write_time(platform::Paths::Join(dir, "shared img.png"));
    m->uiGameOver->TitleButton->Press();
    shade = 200;
    FinishStage(0, 2);
    int shots = 0;
    // Counts each name that contains "shared img", so a leftover file with a suffix or prefix
    // around that name would raise the count above 1.
    for (auto& entry : std::filesystem::directory_iterator(dir))
        shots += entry.path().filename().string().find("shared img") != std::string::npos;
    EXPECT_EQ(shots, 1) << "no temporary file left beside it";
    // Not strictly greater, because two quick writes can get the same time from a file system with
    // coarse timestamps.
    EXPECT_GE(std::filesystem::last_write_time(platform::Paths::Join(dir, "shared img.png")),
              first);
}

TEST_F(StageShareTest, PrivacyAndLinkButtonsOpenOnlyWhatTheyHold) {
    LoadAtTitle();
    m->OpenPrivacyPolicy();
    ASSERT_EQ(opened.size(), 1u);
    // `$host` in the term has been replaced by the share link's host.
    EXPECT_EQ(opened[0], "https://lumivale.example/privacy/ja");
    auto& object = engine::SceneObject::Create("Link");
    auto& button = object.AddComponent<engine::Button>();
    auto& helper = object.AddComponent<OpenUrlButtonHelper>();
    host.StepFrame();  // the helper starts and listens
    button.Press();
    // The one entry is still the privacy page from above.
    EXPECT_EQ(opened.size(), 1u) << "no url: nothing opens";
    helper.url = "https://example.org/page";
    button.Press();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "https://example.org/page");
}

}  // namespace
