/*
 * Builds the main scene in code and wires its parts to the stage flow. Register hands Build to the
 * scene manager. Build makes an inactive controller, then the cast, playfield, interface and side
 * screens, and stores pointers to them in the StageManager's fields on the way. The controller
 * wakes only when those fields are filled, so the flow does not start on a half-built scene. The
 * buttons' listeners hold the flow weakly, and the automatic controls join in only if
 * SetAutoControls was given options before the build.
 */
#include "game/stage/MainScene.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Light2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/text/Typewriter.h"
#include "engine/text/UILabel.h"
#include "engine/text/WorldLabel.h"
#include "game/calibration/CalibrationScreen.h"
#include "game/cast/CastRhythmBinding.h"
#include "game/cast/LodingTextAnimation.h"
#include "game/cast/StageSet.h"
#include "game/pause/PauseMenu.h"
#include "game/settings/EffectsVolume.h"
#include "game/settings/SettingsScreen.h"
#include "game/speech/FukidashiManager.h"
#include "game/speech/FukidashiTemplate.h"
#include "game/speech/GeneratedSounds.h"
#include "game/stage/CastAdapters.h"
#include "game/stage/HouseAdSlot.h"
#include "game/stage/MainSceneUi.h"
#include "game/stage/MessageDisplay.h"
#include "game/stage/PlayfieldFollower.h"
#include "game/stage/StageManager.h"
#include "game/stage/UiBeforeStage.h"
#include "game/stage/UiGameOver.h"
#include "game/stage/UiMessage.h"
#include "rhythm/Playfield.h"
#include "rhythm/SongPlayer.h"
#include "rhythm/Statistics.h"

using namespace engine;

namespace {
// Build receives only the scene, so the options wait here between SetAutoControls and the build.
// They are not consumed: each later build uses them too, until an empty optional replaces them.
std::optional<AutoControlOptions>& AutoOptions() {
    static std::optional<AutoControlOptions> options;
    return options;
}

// The alpha of 0.5 lets the stage show through the bands behind the texts.
const Color kPanel{0.08f, 0.04f, 0.14f, 0.5f};
const Color kGold{1, 0.78f, 0.3f, 1};
const Color kButton{0.86f, 0.36f, 0.3f, 1};
const Color kButtonQuiet{0.3f, 0.26f, 0.46f, 1};

// The rhythm playfield over the stage; it keeps its place on the screen while the camera zooms.
void BuildPlayfield(Scene& scene, const StageSet& set, StageManager& m) {
    // Runs after the stage set is built, because the binding at the end joins the set's cast to
    // this field.
    auto& holder = scene.CreateObject("Playfield");
    rhythm::Playfield field = rhythm::Playfield::Build(&holder);
    holder.AddComponent<PlayfieldFollower>();
    m.playfield = &holder;
    m.songManager = field.player;
    m.statsSystem = field.statistics;
    m.comboSystem = field.combo;
    // Found by name and used without a null test, so the playfield must keep a child called
    // "Score" under its root.
    SceneObject* score = field.root->FindChild("Score");
    m.uiScoreObject = score;
    m.uiScore = score->GetComponent<WorldLabel>();
    // The dancers pose with the notes, and the actors follow the score.
    BindCastToRhythm(set, field);
}

// Returns the panel with its controls in place but without listeners. BuildUi adds those, as they
// need the flow.
UiGameOver& BuildGameOver(SceneObject& canvas) {
    auto& panel = MainSceneUi::Panel(canvas, "UiGameOver", {0, 0}, {1920, 1080});
    // Built asleep: the panel wakes at its first showing and then remembers its finished layout.
    panel.SetActive(false);
    auto& bg = MainSceneUi::Rect(panel, "bg", {0, 30}, {1920, 620}, kPanel);
    auto& headline = MainSceneUi::Label(panel, "tmpStage", StageManager::T("game_over"), 110,
                                        {0, 250}, {1800, 150});
    headline.SetColor(kGold);
    auto& need = MainSceneUi::Label(panel, "tmpNeedScore", "", 54, {0, 100}, {1800, 110});
    auto& result = panel.AddComponent<UiGameOver>();
    result.bg = &bg;
    result.tmpStage = &headline;
    result.tmpNeedScore = &need;
    // Continue and title side by side, share under them; without continue the title control takes
    // the share control's column and the two stand centred one above the other.
    result.ContinueButton =
        &MainSceneUi::Button(panel, "ContinueButton", StageManager::T("continue_button"),
                             {-240, -60}, {420, 120}, kButton);
    // Both buttons are 420 wide and centred 240 from the middle, so they span -450 to -30 and 30
    // to 450, leaving a gap of 60.
    result.TitleButton = &MainSceneUi::Button(panel, "TitleButton", StageManager::T("title_button"),
                                              {240, -60}, {420, 120}, kButtonQuiet);
    result.ShareButton = &MainSceneUi::Button(panel, "ShareButton", StageManager::T("share_button"),
                                              {0, -210}, {420, 110}, kButtonQuiet);
    // The house ad under the buttons, renewed after the panel hides.
    result.SelfAd = &HouseAdSlot::Build(
        MainSceneUi::Panel(panel, "SelfAd", {660, -330}, {480, 320}), "480x320");
    return result;
}

// Lays the interface out on a nominal 1920 by 1080 canvas, with positions measured from the centre
// and y pointing up. The skip button at {780, 470}, sized 300 by 90, ends at 930 and 515, just
// inside the half extents of 960 and 540. The listeners come last, when all the controls they use
// exist.
void BuildUi(Scene& scene, StageManager& m) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();

    auto& menu = MainSceneUi::Panel(canvas, "UiStartMenu", {0, 0}, {1920, 1080});
    MainSceneUi::Rect(menu, "Band", {0, 120}, {1920, 420}, kPanel);
    auto& title = MainSceneUi::Label(menu, "Title", "Lumivale", 150, {0, 230}, {1600, 200});
    title.SetColor(kGold);
    MainSceneUi::Label(menu, "Tagline", StageManager::T("title_tagline"), 48, {0, 90}, {1700, 90});
    // AutoControls asks the menu for a single button among its children and presses it to start
    // the game. A button placed ahead of this one could be pressed instead.
    engine::Button& start = MainSceneUi::Button(
        menu, "StartButton", StageManager::T("start_button"), {0, -40}, {520, 130}, kButton);
    engine::Button& privacy =
        MainSceneUi::Button(menu, "PrivacyButton", StageManager::T("privacy_button"), {-660, -470},
                            {540, 80}, kButtonQuiet);
    m.SelfAdAtTitle = &HouseAdSlot::Build(
        MainSceneUi::Panel(menu, "SelfAdAtTitle", {640, -330}, {480, 320}), "480x320");
    // AutoControls reads this object's active flag as the sign that the title is up, and does so
    // without a null test.
    m.uiStartMenu = &menu;

    auto& opening = MainSceneUi::Panel(canvas, "UiOpening", {0, 0}, {1920, 1080});
    engine::Button& skip = MainSceneUi::Button(
        opening, "SkipButton", StageManager::T("skip_button"), {780, 470}, {300, 90}, kButtonQuiet);
    // The opening is left active here, as is the start menu, while the panels built after it are
    // put to sleep.
    m.uiOpening = &opening;

    auto& clear = MainSceneUi::Panel(canvas, "UiStageClear", {0, 0}, {1920, 1080});
    MainSceneUi::Rect(clear, "Band", {0, 200}, {1920, 220}, kPanel);
    MainSceneUi::Label(clear, "Text", StageManager::T("stage_clear"), 120, {0, 200}, {1800, 200})
        .SetColor(kGold);
    clear.SetActive(false);
    m.uiStageClear = &clear;

    auto& before = MainSceneUi::Panel(canvas, "UiBeforeStage", {0, 0}, {1920, 1080});
    auto& beforePanel = before.AddComponent<UiBeforeStage>();
    beforePanel.bg = &MainSceneUi::Rect(before, "bg", {0, 60}, {1920, 360}, kPanel);
    beforePanel.tmpStage = &MainSceneUi::Label(before, "tmpStage", "", 120, {0, 130}, {1800, 160});
    beforePanel.tmpStage->SetColor(kGold);
    beforePanel.tmpNeedScore =
        &MainSceneUi::Label(before, "tmpNeedScore", "", 60, {0, -10}, {1800, 100});
    before.SetActive(false);
    m.uiBeforeStage = &beforePanel;

    UiGameOver& result = BuildGameOver(canvas);
    result.Owner().SetActive(false);
    // Must be set before the flow or the automatic controls run, since AutoControls dereferences
    // it without a test.
    m.uiGameOver = &result;

    auto& narration = MainSceneUi::Panel(canvas, "UiMessage", {0, -300}, {1920, 240});
    auto& message = narration.AddComponent<UiMessage>();
    message.bg = &MainSceneUi::Rect(narration, "bg", {0, 0}, {1920, 240}, {0, 0, 0, 0.5f});
    message.tmp = &MainSceneUi::Label(narration, "tmp", "", 56, {0, 0}, {1700, 220});
    // The typewriter goes on the label's own object, while UiMessage sits on the panel around it.
    // Hiding the panel therefore takes both out of action.
    message.typeWriter = &message.tmp->Owner().AddComponent<Typewriter>();
    narration.SetActive(false);
    m.uiMessage = &message;

    auto& loading = MainSceneUi::Panel(canvas, "LoadingView", {0, 0}, {1920, 1080});
    // The dim fills the canvas and takes raycasts, so that presses do not reach the controls
    // behind it during loading.
    MainSceneUi::Rect(loading, "Dim", {0, 0}, {1920, 1080}, {0, 0, 0, 0.6f}).SetRaycastTarget(true);
    MainSceneUi::Label(loading, "Text", StageManager::T("loading"), 64, {0, 0}, {1200, 120})
        .Owner()
        .AddComponent<LodingTextAnimation>();
    loading.SetActive(false);
    m.LoadingView = &loading;

    auto& box = MainSceneUi::Panel(canvas, "MessageDisplay", {0, 0}, {1920, 1080});
    // Catches presses here too, so that the message has to be answered before anything behind it.
    MainSceneUi::Rect(box, "Dim", {0, 0}, {1920, 1080}, {0, 0, 0, 0.5f}).SetRaycastTarget(true);
    MainSceneUi::Rect(box, "Box", {0, 0}, {1100, 560}, {0.14f, 0.1f, 0.22f, 0.96f});
    auto& display = box.AddComponent<MessageDisplay>();
    display.TitleText = &MainSceneUi::Label(box, "TitleText", "", 64, {0, 170}, {1000, 100});
    display.TitleText->SetColor(kGold);
    display.MessageText = &MainSceneUi::Label(box, "MessageText", "", 44, {0, 20}, {1000, 200});
    display.OkButton = &MainSceneUi::Button(box, "OkButton", "OK", {0, -180}, {300, 110}, kButton);
    box.SetActive(false);
    m.MessageDisplay = &display;

    // The controls: the scene, not the flow, hides the title when a game starts and the result
    // when the player goes back to the title.
    WeakRef<StageManager> flow(m);
    // A button may outlast the flow, so each listener tests its weak reference before using it.
    // StartGame returns a task that nobody here waits for, hence Forget.
    start.onClick.AddListener([flow] {
        if (!flow) return;
        flow->uiStartMenu->SetActive(false);
        flow->StartGame().Forget();
    });
    privacy.onClick.AddListener([flow] {
        if (flow) flow->OpenPrivacyPolicy();
    });
    skip.onClick.AddListener([flow] {
        if (flow) flow->SkipOpeing();
    });
    // While the result panel is active and no stage runs, AutoControls reports a result screen and
    // never gets as far as testing for the title. Hiding the panel and setting up the title
    // therefore belong to the same press.
    result.TitleButton->onClick.AddListener([flow] {
        if (!flow) return;
        flow->uiGameOver->Hide();
        flow->InitTitle2();
    });
    result.ShareButton->onClick.AddListener([flow] {
        if (flow) flow->OnPushShareButton();
    });
    // The plain pointer is used only during the press, when the button must exist. The coroutine
    // below outlives the press and so takes a weak one.
    engine::Button* continueButton = result.ContinueButton;
    result.ContinueButton->onClick.AddListener([flow, continueButton] {
        if (!flow) return;
        // One reward flow at a time: the button comes back when this one has answered.
        continueButton->SetInteractable(false);
        // The lambda captures nothing and takes its references as parameters on purpose. A
        // coroutine copies its parameters into its own frame, whereas captures stay in the lambda
        // object, a temporary that is gone by the time the coroutine resumes after a suspension.
        [](WeakRef<StageManager> f, WeakRef<engine::Button> b) -> Task<void> {
            co_await f->ContinueStage();
            if (b) b->SetInteractable(true);
        }(flow, WeakRef<engine::Button>(continueButton))
                                                                      .Forget();
    });
}
}  // namespace

void MainScene::Register() {
    SceneManager::RegisterScene(kName, Build);
}

void MainScene::SetAutoControls(std::optional<AutoControlOptions> options) {
    // Affects the next Build only; a scene that already stands keeps what it has. An empty
    // optional means no automatic controls.
    AutoOptions() = options;
}

void MainScene::Build(Scene& scene) {
    auto& controller = scene.CreateObject("StageManager");
    // Added while the controller is still active, unlike the StageManager, which is added after
    // the controller has been put to sleep.
    auto& bubbles = controller.AddComponent<FukidashiManager>();
    bubbles.bubbleTemplate = FukidashiTemplate::Build;
    // The flow starts last, once the scene is complete: it is built inactive and woken at the end.
    controller.SetActive(false);
    auto& m = controller.AddComponent<StageManager>();
    m.needScore.assign(std::begin(kNeedScore), std::end(kNeedScore));
    m.bpm.assign(std::begin(kBpm), std::end(kBpm));
    m.skipOpening = false;
    m.fukidashiManager = &bubbles;
    // The cast has to come first: BuildPlayfield binds it to the notes, and Connect fills
    // m.amaterasuCry, which the effects volume takes further down.
    const StageSet set = BuildStageSet(scene);
    set.root->AddComponent<CastAdapters>().Connect(set, m);
    BuildPlayfield(scene, set, m);
    BuildUi(scene, m);
    PauseMenu::Build(scene, m);
    SettingsScreen& settings = SettingsScreen::Build(scene, m);
    CalibrationScreen& calibration = CalibrationScreen::Build(scene);
    // The two screens are tied by two links only: returnTo leads from calibration back to the
    // settings, and onCalibrate leads from the settings to calibration.
    calibration.returnTo = &settings.Owner();
    settings.onCalibrate = [calibrationRef = WeakRef<CalibrationScreen>(calibration)] {
        if (calibrationRef) calibrationRef->Open();
    };
    // Loops over the addresses of the two fields, so each gets an AudioSource of its own on the
    // controller. This must precede the EffectsVolume line, which takes the pointers as they are
    // at that moment.
    for (auto* clip : {&m.audioClap, &m.audioZannenn})
        *clip = &controller.AddComponent<AudioSource>();
    controller.AddComponent<EffectsVolume>().sources = {m.audioClap, m.audioZannenn,
                                                        m.amaterasuCry};
    if (AutoOptions()) {
        // The component goes on an object of its own, as the controller is still asleep. Its
        // Update returns early while `stage` is null, so the fields can be set after it is added.
        auto& hands = scene.CreateObject("AutoControls").AddComponent<AutoControls>();
        hands.stage = &m;
        hands.options = *AutoOptions();
    }
    // New wiring that the flow relies on belongs above this call, since waking the controller lets
    // the StageManager start.
    controller.SetActive(true);
}
