/*
 * Builds a modal panel of rows and turns keys and clicks into changes of the player's settings.
 * Both ways in meet in the same three methods: Select moves the choice, Adjust steps the chosen
 * row's value, Activate carries the row out. Values are not kept here; they go through
 * GameSettings::Change, which applies and saves them, and Refresh then writes the rows' texts anew
 * from GameSettings::Current. While bindingLane_ is 0 or more the screen waits for a key for that
 * lane, and those three methods do nothing.
 */
#include "game/settings/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Button.h"
#include "engine/input/Input.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "game/settings/GameSettings.h"
#include "game/stage/MainSceneUi.h"
#include "game/stage/ModalPanel.h"
#include "game/stage/StageManager.h"
#include "game/startup/GameStartup.h"
#include "game/startup/LangManager.h"
#include "platform/services/LocaleLanguage.h"
#include "rhythm/LaneInput.h"

using namespace engine;

namespace {
const Color kRow{0.24f, 0.2f, 0.36f, 1};
const Color kRowChosen = ModalPanel::kButton;
// Row 0 sits at 380 and row 13 at 380 - 13 * 58 = -374, which leaves room above the help line at
// -470; a further row or a bigger step must still fit there.
constexpr float kTopRowY = 380, kRowStep = 58;
// Adjust steps through these in this order, with their number, 4, written out in its wrap-around;
// a new code also needs its case in LanguageName and ApplyLanguage.
const char* const kLanguages[] = {"system", "ja", "en", "zh-Hant"};

const char* NameKey(int row) {
    // Indexed by Row, so the order must follow the enum. The lane rows share one text, in which
    // Refresh fills in the lane's number.
    static const char* const keys[SettingsScreen::kRows] = {
        "settings_master_volume",   "settings_music_volume",
        "settings_effects_volume",  "settings_lane_key",
        "settings_lane_key",        "settings_lane_key",
        "settings_lane_key",        "settings_full_screen",
        "settings_audio_offset",    "settings_input_offset",
        "settings_reduce_flashing", "settings_language",
        "settings_calibrate",       "settings_back"};
    return keys[row];
}

bool IsLane(int row) {
    return row >= SettingsScreen::Lane1 && row <= SettingsScreen::Lane4;
}
bool TakesSteps(int row) {
    return row <= SettingsScreen::EffectsVolume || row == SettingsScreen::AudioOffset ||
           row == SettingsScreen::InputOffset || row == SettingsScreen::Language;
}

// A row that is neither of the first two gives the effects volume, so callers first check that the
// row is at most EffectsVolume.
float* Volume(platform::PlayerSettings& s, int row) {
    if (row == SettingsScreen::MasterVolume) return &s.masterVolume;
    if (row == SettingsScreen::MusicVolume) return &s.musicVolume;
    return &s.effectsVolume;
}

std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}
std::string Millis(double v) {
    char text[32];
    // The sign is shown for positive values too: 5 gives "+5 ms" and -10 gives "-10 ms".
    std::snprintf(text, sizeof text, "%+.0f ms", v);
    return text;
}
std::string LanguageName(const std::string& code) {
    if (code == "ja") return "日本語";
    if (code == "en") return "English";
    if (code == "zh-Hant") return "繁體中文";
    return StageManager::T("settings_language_system");
}
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}
}  // namespace

// Keys that were distinct stay distinct: if the lanes hold A, S, K, L and lane 0 takes K, they end
// as K, S, A, L. `name` must not refer into `keys`, because the loop may overwrite that element
// before it is read.
void SettingsScreen::BindLaneKey(std::array<std::string, 4>& keys, int lane,
                                 const std::string& name) {
    auto& mine = keys[static_cast<size_t>(lane)];
    for (auto& other : keys)
        if (&other != &mine && other == name) other = mine;
    mine = name;
}

SettingsScreen& SettingsScreen::Build(Scene& scene, StageManager& flow) {
    auto& root = ModalPanel::Build(scene, "UiSettings", {1500, 1040});
    auto& screen = root.AddComponent<SettingsScreen>();
    screen.root_ = &root;
    screen.title_ = &MainSceneUi::Label(root, "Title", "", 64, {0, 460}, {1400, 90});
    screen.title_->SetColor(ModalPanel::kGold);
    screen.help_ = &MainSceneUi::Label(root, "Help", "", 30, {0, -470}, {1400, 60});
    WeakRef<SettingsScreen> self(screen);
    for (int row = 0; row < kRows; ++row) {
        const float y = kTopRowY - kRowStep * static_cast<float>(row);
        std::string name = "Row" + std::to_string(row);
        auto& line = MainSceneUi::Panel(root, name.c_str(), {0, y}, {1300, 52});
        RowView& view = screen.rows_[static_cast<size_t>(row)];
        view.plate = &line.AddComponent<UIImage>();
        view.plate->SetColor(kRow);
        auto& click = line.AddComponent<engine::Button>();
        click.SetTargetGraphic(view.plate);
        click.onClick.AddListener([self, row] {
            if (!self) return;
            // Activate works on the chosen row, so the clicked one is chosen first. During a key
            // wait both return early and the click has no effect.
            self->Select(row);
            self->Activate();
        });
        view.name = &MainSceneUi::Label(line, "Name", "", 34, {-300, 0}, {660, 52});
        view.value = &MainSceneUi::Label(line, "Value", "", 34, {360, 0}, {380, 52});
        if (!TakesSteps(row)) continue;
        for (int direction : {-1, 1}) {
            auto& step = MainSceneUi::Button(
                line, direction < 0 ? "Less" : "More", direction < 0 ? "-" : "+",
                {direction < 0 ? 130.0f : 590.0f, 0}, {70, 46}, ModalPanel::kButtonQuiet);
            step.onClick.AddListener([self, row, direction] {
                if (!self) return;
                self->Select(row);
                self->Adjust(direction);
            });
        }
    }
    screen.titleMenu = flow.uiStartMenu;
    // The entry on the title menu, under the start button.
    engine::Button& entry =
        MainSceneUi::Button(*flow.uiStartMenu, "SettingsButton", StageManager::T("settings_button"),
                            {0, -190}, {420, 100}, ModalPanel::kButtonQuiet);
    entry.onClick.AddListener([self] {
        if (self) self->Open();
    });
    return screen;
}

bool SettingsScreen::IsOpen() const {
    return root_ && root_->ActiveSelf();
}

void SettingsScreen::Open() {
    // Cleared first, since a wait left over would make Select return without choosing the first
    // row.
    bindingLane_ = -1;
    root_->SetActive(true);
    if (titleMenu) titleMenu->SetActive(false);
    Select(MasterVolume);
    Refresh();
}

void SettingsScreen::Close() {
    bindingLane_ = -1;
    root_->SetActive(false);
    if (titleMenu) titleMenu->SetActive(true);
}

void SettingsScreen::Select(int row) {
    if (bindingLane_ >= 0) return;
    // Wraps at both ends: up from row 0 gives (-1 + 14) % 14 = 13, down from row 13 gives 0.
    selected_ = (row + kRows) % kRows;
    Refresh();
}

void SettingsScreen::Adjust(int direction) {
    if (bindingLane_ >= 0 || direction == 0) return;
    const int row = selected_;
    const platform::PlayerSettings& now = GameSettings::Current();
    if (row == Language) {
        const auto* at = std::find(std::begin(kLanguages), std::end(kLanguages), now.language);
        const int index =
            at == std::end(kLanguages) ? 0 : static_cast<int>(at - std::begin(kLanguages));
        // The added 4 keeps the sum from going negative: Left from "system" gives (0 - 1 + 4) % 4
        // = 3, which is "zh-Hant".
        ApplyLanguage(kLanguages[(index + direction + 4) % 4]);
        return;
    }
    // Change runs this twice, on the settings in force and on the saved ones, which can differ
    // under a launch override. Each copy is therefore stepped from its own value in `s`, not from
    // `now`.
    GameSettings::Change([row, direction](platform::PlayerSettings& s) {
        if (row <= EffectsVolume) {
            float& v = *Volume(s, row);
            // Rounding to tenths stops float errors adding up over many steps and brings odd
            // values onto the grid: 0.72 one step up becomes 8.2, then 8, then 0.8.
            v = std::clamp(std::round((v + kVolumeStep * static_cast<float>(direction)) * 10) / 10,
                           0.0f, 1.0f);
        } else if (row == AudioOffset || row == InputOffset) {
            double& v = row == AudioOffset ? s.audioOffsetMs : s.inputOffsetMs;
            v = std::clamp(v + kOffsetStepMs * direction, -platform::PlayerSettings::kOffsetLimitMs,
                           platform::PlayerSettings::kOffsetLimitMs);
        } else if (row == FullScreen) {
            s.fullScreen = !s.fullScreen;
        } else if (row == ReduceFlashing) {
            s.reduceFlashing = !s.reduceFlashing;
        }
    });
    Refresh();
}

void SettingsScreen::Activate() {
    if (bindingLane_ >= 0) return;
    if (IsLane(selected_)) {
        bindingLane_ = selected_ - Lane1;
        Refresh();
    } else if (selected_ == Calibrate) {
        if (onCalibrate) onCalibrate();
    } else if (selected_ == Back) {
        Close();
    } else if (selected_ == FullScreen || selected_ == ReduceFlashing || selected_ == Language) {
        Adjust(1);
    }
}

void SettingsScreen::ApplyLanguage(const std::string& code) {
    // Listeners of GameSettings::Changed run inside this call, while the old language is still
    // set.
    GameSettings::Change([&code](platform::PlayerSettings& s) { s.language = code; });
    Lang lang = Lang::English;
    if (code == "ja")
        lang = Lang::Japanese;
    else if (code == "zh-Hant")
        lang = Lang::TraditionalChinese;
    else if (code == "system")
        lang =
            LangManager::GetLang(ToSystemLanguageKind(platform::LocaleLanguage::FromEnvironment()));
    LangManager::ChangeLang(
        lang);  // every listener re-texts itself; so do the title and this screen
    RetextTitle();
    Refresh();
}

void SettingsScreen::RetextTitle() {
    if (!titleMenu) return;
    // The first name of each pair must match the child's name on the title menu; a child or label
    // not found is skipped.
    const std::pair<const char*, const char*> texts[] = {{"Tagline", "title_tagline"},
                                                         {"StartButton", "start_button"},
                                                         {"PrivacyButton", "privacy_button"},
                                                         {"SettingsButton", "settings_button"}};
    for (const auto& [object, key] : texts) {
        SceneObject* found = titleMenu->FindChild(object);
        UILabel* label = found ? found->GetComponentInChildren<UILabel>(true) : nullptr;
        if (label) label->SetText(StageManager::T(key));
    }
}

std::string SettingsScreen::ValueText(int row) const {
    const platform::PlayerSettings& s = GameSettings::Current();
    if (row <= EffectsVolume) {
        platform::PlayerSettings copy = s;
        return Percent(*Volume(copy, row));
    }
    if (IsLane(row)) {
        if (bindingLane_ == row - Lane1) return StageManager::T("settings_press_key");
        return s.laneKeys[static_cast<size_t>(row - Lane1)];
    }
    if (row == FullScreen) return StageManager::T(s.fullScreen ? "settings_on" : "settings_off");
    if (row == ReduceFlashing)
        return StageManager::T(s.reduceFlashing ? "settings_on" : "settings_off");
    if (row == AudioOffset) return Millis(s.audioOffsetMs);
    if (row == InputOffset) return Millis(s.inputOffsetMs);
    if (row == Language) return LanguageName(s.language);
    return "";
}

void SettingsScreen::Refresh() {
    if (!root_) return;
    title_->SetText(StageManager::T("settings_title"));
    help_->SetText(StageManager::T("settings_help"));
    for (int row = 0; row < kRows; ++row) {
        RowView& view = rows_[static_cast<size_t>(row)];
        std::string name = StageManager::T(NameKey(row));
        if (IsLane(row)) name = Replace(name, "{0}", std::to_string(row - Lane1 + 1));
        view.name->SetText(name);
        view.value->SetText(ValueText(row));
        view.plate->SetColor(row == selected_ ? kRowChosen : kRow);
    }
}

void SettingsScreen::OnEnable() {
    shownInFrame_ = Time::FrameCount();
}

void SettingsScreen::Update() {
    // A key pressed in the frame the screen appears still counts as down for that whole frame;
    // without this check the same press would also act here.
    if (!IsOpen() || Time::FrameCount() == shownInFrame_) return;
    HandleKeys();
}

void SettingsScreen::HandleKeys() {
    if (bindingLane_ >= 0) {
        // Events are read here because the key is not known beforehand. Repeats are skipped, so
        // the Enter that began the wait does not count again while it is held.
        for (const InputEvent& e : Input::EventsThisFrame()) {
            if (e.type != InputEventType::KeyDown || e.repeat) continue;
            if (e.key == Key::Escape) {
                bindingLane_ = -1;  // nothing bound
            } else if (auto name = rhythm::LaneInput::NameOfKey(e.key)) {
                const int lane = bindingLane_;
                // The wait ends before Change runs, so its listeners and the Refresh below already
                // see the screen out of it; `lane` keeps the number.
                bindingLane_ = -1;
                GameSettings::Change([lane, &name](platform::PlayerSettings& s) {
                    BindLaneKey(s.laneKeys, lane, *name);
                });
            } else {
                continue;  // a key a lane cannot take: still waiting
            }
            Refresh();
            return;
        }
        // No fall-through to the keys below: during a wait, Esc gives up the binding and leaves
        // the screen open.
        return;
    }
    if (Input::GetKeyDown(Key::Escape))
        Close();
    else if (Input::GetKeyDown(Key::Up))
        Select(selected_ - 1);
    else if (Input::GetKeyDown(Key::Down))
        Select(selected_ + 1);
    else if (Input::GetKeyDown(Key::Left))
        Adjust(-1);
    else if (Input::GetKeyDown(Key::Right))
        Adjust(1);
    else if (Input::GetKeyDown(Key::Return))
        Activate();
}
