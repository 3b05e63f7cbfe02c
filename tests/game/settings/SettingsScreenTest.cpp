/*
 * Drives the settings screen with key presses and compares the text it shows, the current settings
 * and the saved ones. The rule for swapping lane keys is tested apart from the scene, as a table
 * of cases. The other tests open the screen from the title menu in SetUp, move the selection with
 * Down or Select, and change values with Left, Right and Return.
 */
#include "game/settings/SettingsScreen.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Button.h"
#include "engine/text/UILabel.h"
#include "game/settings/ComfortsFixture.h"

using namespace engine;

namespace {
TEST(SettingsScreenKeysTest, ABoundKeyIsSwappedNeverDuplicated) {
    using Keys = std::array<std::string, 4>;
    const struct {
        int lane;
        const char* key;
        Keys after;
    } cases[] = {
        {0, "A", {"A", "F", "J", "K"}},  // a free key
        {0, "K", {"K", "F", "J", "D"}},  // lane 4's key: lane 4 gets lane 1's
        {2, "F", {"D", "J", "F", "K"}},
        {1, "F", {"D", "F", "J", "K"}},  // its own key: nothing changes
    };
    for (const auto& c : cases) {
        // Each case starts again from D, F, J, K. Binding F to lane index 2, for example, takes it
        // from index 1, which receives the J that index 2 held: D, J, F, K.
        Keys keys{"D", "F", "J", "K"};
        SettingsScreen::BindLaneKey(keys, c.lane, c.key);
        EXPECT_EQ(keys, c.after) << c.lane << " " << c.key;
    }
}

class SettingsScreenTest : public ComfortsFixture {
protected:
    void SetUp() override {
        // The base class has to run first: it provides the canvas and the stage manager used
        // below.
        ComfortsFixture::SetUp();
        screen_ = canvas_->FindChild("UiSettings")->GetComponent<SettingsScreen>();
        m->uiStartMenu->FindChild("SettingsButton")->GetComponent<Button>()->Press();
        host.StepFrame();
    }
    SettingsScreen* screen_ = nullptr;
};

TEST_F(SettingsScreenTest, TheKeyboardBindsALaneKeyAndTheFileKeepsIt) {
    ASSERT_TRUE(screen_->IsOpen());
    EXPECT_FALSE(m->uiStartMenu->ActiveSelf());
    // The selection starts on the master volume, and three steps down from there reach the first
    // lane key.
    for (int i = 0; i < 3; ++i) PressKey(Key::Down);
    EXPECT_EQ(screen_->Selected(), SettingsScreen::Lane1);
    PressKey(Key::Return);
    EXPECT_TRUE(screen_->WaitingForKey());
    PressKey(Key::Tab);  // a key no lane takes: still waiting
    EXPECT_TRUE(screen_->WaitingForKey());
    EXPECT_EQ(screen_->Selected(), SettingsScreen::Lane1);
    // J belonged to lane 3, so lane 3 receives lane 1's old D. The swap shows in the current
    // settings, in the file and in the text of lane 3's row.
    PressKey(Key::J);
    EXPECT_FALSE(screen_->WaitingForKey());
    const std::array<std::string, 4> swapped{"J", "F", "D", "K"};
    EXPECT_EQ(GameSettings::Current().laneKeys, swapped);
    EXPECT_EQ(Saved().laneKeys, swapped);
    EXPECT_EQ(screen_->ValueText(SettingsScreen::Lane3), "D");
    // Esc while waiting binds nothing; Esc again leaves for the title.
    PressKey(Key::Return);
    PressKey(Key::Escape);
    EXPECT_EQ(GameSettings::Current().laneKeys, swapped);
    EXPECT_TRUE(screen_->IsOpen());
    PressKey(Key::Escape);
    EXPECT_FALSE(screen_->IsOpen());
    EXPECT_TRUE(m->uiStartMenu->ActiveSelf());
}

TEST_F(SettingsScreenTest, ValuesStopAtTheirEndsAndTogglesFlip) {
    PressKey(Key::Right);  // master volume is at 100% already
    EXPECT_FLOAT_EQ(GameSettings::Current().masterVolume, 1.0f);
    // More presses than the range has steps: a single Left takes the effects volume from 1.0 to
    // 0.9 below, and at that step ten presses reach zero and the last two must not go past it.
    for (int i = 0; i < 12; ++i) PressKey(Key::Left);
    EXPECT_FLOAT_EQ(GameSettings::Current().masterVolume, 0.0f);
    EXPECT_EQ(screen_->ValueText(SettingsScreen::MasterVolume), "0%");
    // The effects follow their volume at once.
    screen_->Select(SettingsScreen::EffectsVolume);
    PressKey(Key::Left);
    EXPECT_FLOAT_EQ(m->audioClap->Volume(), 0.9f);
    // Puts the effects volume back to full, so that the saved settings compared at the end differ
    // from the defaults in three values only.
    PressKey(Key::Right);
    screen_->Select(SettingsScreen::AudioOffset);
    // Two presses give -10 ms, so one step is 5 ms, and the offset may go below zero.
    PressKey(Key::Left);
    PressKey(Key::Left);
    EXPECT_DOUBLE_EQ(GameSettings::Current().audioOffsetMs, -10);
    EXPECT_EQ(screen_->ValueText(SettingsScreen::AudioOffset), "-10 ms");
    screen_->Select(SettingsScreen::ReduceFlashing);
    PressKey(Key::Return);
    EXPECT_TRUE(GameSettings::Current().reduceFlashing);
    platform::PlayerSettings expected;
    expected.masterVolume = 0;
    expected.audioOffsetMs = -10;
    expected.reduceFlashing = true;
    // Comparing the whole struct also catches a change to a setting that this test never meant to
    // touch.
    EXPECT_EQ(Saved(), expected);
}

TEST_F(SettingsScreenTest, TheLanguageChangesAtOnceOnTheScreenAndTheTitle) {
    ASSERT_EQ(LangManager::currentLanguage(), Lang::Japanese);
    screen_->Select(SettingsScreen::Language);
    PressKey(Key::Right);  // system -> ja
    PressKey(Key::Right);  // -> en
    EXPECT_EQ(GameSettings::Current().language, "en");
    EXPECT_EQ(LangManager::currentLanguage(), Lang::English);
    // The title menu is inactive while the settings are open, yet its labels must already carry
    // the new language, before the player goes back to it.
    auto text = [](SceneObject* o) { return o->GetComponentInChildren<UILabel>(true)->Text(); };
    EXPECT_EQ(text(SceneManager::ActiveScene()
                       .FindRoot("Canvas")
                       ->FindChild("UiSettings")
                       ->FindChild("Title")),
              "Settings");
    EXPECT_EQ(text(m->uiStartMenu->FindChild("StartButton")), "Start");
    EXPECT_EQ(text(m->uiStartMenu->FindChild("SettingsButton")), "Settings");
    PressKey(Key::Right);  // -> zh-Hant
    EXPECT_EQ(LangManager::currentLanguage(), Lang::TraditionalChinese);
    EXPECT_EQ(text(m->uiStartMenu->FindChild("SettingsButton")), "設定");
    EXPECT_EQ(Saved().language, "zh-Hant");
}

}  // namespace
