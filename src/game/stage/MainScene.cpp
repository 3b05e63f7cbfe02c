#include "game/stage/MainScene.h"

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
#include "game/cast/LodingTextAnimation.h"
#include "game/speech/FukidashiManager.h"
#include "game/speech/FukidashiTemplate.h"
#include "game/stage/MainSceneUi.h"
#include "game/stage/MessageDisplay.h"
#include "game/stage/PlayfieldFollower.h"
#include "game/stage/StageManager.h"
#include "game/stage/UiBeforeStage.h"
#include "game/stage/UiGameOver.h"
#include "game/stage/UiMessage.h"
#include "game/stage/standin/StandInCast.h"
#include "rhythm/Playfield.h"
#include "rhythm/SongPlayer.h"
#include "rhythm/Statistics.h"

using namespace engine;

namespace {
std::optional<AutoControlOptions>& AutoOptions() {
    static std::optional<AutoControlOptions> options;
    return options;
}

const Color kPanel{0.08f, 0.04f, 0.14f, 0.5f};
const Color kGold{1, 0.78f, 0.3f, 1};
const Color kButton{0.86f, 0.36f, 0.3f, 1};
const Color kButtonQuiet{0.3f, 0.26f, 0.46f, 1};

SpriteRenderer& Sprite(SceneObject& parent, const char* name, const char* file, float ppu, Vector3 at, int order) {
    auto& object = SceneObject::Create(name, &parent);
    object.transform.SetPosition(at);
    auto& sprite = object.AddComponent<SpriteRenderer>(engine::Sprite::FromFile(file, ppu));
    sprite.SetSortingOrder(order);
    return sprite;
}

Light2D& Light(SceneObject& parent, const char* name, LightType type, Vector3 at, float radius, Color color) {
    auto& object = SceneObject::Create(name, &parent);
    object.transform.SetPosition(at);
    auto& light = object.AddComponent<Light2D>(type);
    light.SetRadius(radius);
    light.SetColor(color);
    return light;
}

StandInClip& Figure(SceneObject& parent, const char* name, const char* file, float ppu, Vector3 at, int order,
                    Color tint) {
    auto& object = SceneObject::Create(name, &parent);
    object.transform.SetPosition(at);
    auto& clip = object.AddComponent<StandInClip>();
    clip.body = &Sprite(object, "Body", file, ppu, at, order);
    clip.body->GetTransform().SetLocalPosition({0, 0, 0});
    clip.body->SetColor(tint);
    return clip;
}

// The stage: backdrop, cave and door, goddess, dancers, crowd, props and lights.
void BuildStage(Scene& scene, StageManager& m) {
    auto& stage = scene.CreateObject("Stage");
    Sprite(stage, "Backdrop", "stage/backdrop.svg", 108, {0, 0, 0}, -100);
    Sprite(stage, "Cave", "stage/cave.svg", 100, {-0.25f, 3.8f, 0}, -50);
    m.grotlen = &Sprite(stage, "Grotlen", "stage/door.svg", 138, {-0.25f, 2.2f, 0}, 5).Owner();

    auto& glow = Sprite(stage, "ShiningGrotlen", "stage/glow.svg", 80, {-0.25f, 2.1f, 0}, -40);
    glow.SetColor({1, 1, 1, 0});
    m.shiningGrotlen = &glow;
    const float shaftAngles[2] = {18, -22};
    for (int i = 0; i < 2; ++i) {
        auto& shaft = Sprite(stage, i == 0 ? "GrotlenLight1" : "GrotlenLight2", "stage/shaft.svg", 90,
                             {-0.25f + (i == 0 ? -0.6f : 0.6f), 2.6f, 0}, -30);
        shaft.SetColor({1, 1, 1, 0});
        shaft.GetTransform().SetRotationZ(shaftAngles[i]);
        m.grotlenLights.push_back(&shaft);
        m.grotlenLightAnimes.push_back(&shaft.Owner().AddComponent<StandInShaftAnimation>());
    }

    auto& beats = scene.CreateObject("Beats");
    auto source = [&](const char* name) -> StandInBeatSource& {
        return SceneObject::Create(name, &beats).AddComponent<StandInBeatSource>();
    };
    StandInBeatSource& dancersNormal = source("BeatManager");
    StandInBeatSource& dancersHigh = source("HighSpeedBeatManager");
    StandInBeatSource& audienceNormal = source("AudienceBeatManager");
    StandInBeatSource& audienceHigh = source("AudienceHighBeatManager");
    m.beatManager = &dancersNormal;
    m.highSpeedBeatManager = &dancersHigh;
    m.audienceBeatManager = &audienceNormal;
    m.audienceHighBeatManager = &audienceHigh;

    StandInClip& goddess = Figure(stage, "Amaterasu", "stage/goddess.svg", 260, {-0.11f, 0.91f, 0}, 1, Color::White());
    auto& goddessBeat = goddess.Owner().AddComponent<StandInBeatFollower>();
    goddessBeat.normal = &dancersNormal;
    goddessBeat.high = &dancersHigh;
    goddessBeat.originScale = {2, 2, 1};
    m.amaterasu = &goddess;
    m.amaterasuBeat = &goddessBeat;
    m.amaterasuCry = &goddess.Owner().AddComponent<AudioSource>();

    const Vector3 places[4] = {{-6.6f, -2.7f, 0}, {-4.6f, -3.0f, 0}, {-2.6f, -2.8f, 0}, {1.0f, -3.0f, 0}};
    const Color tints[4] = {{1, 0.62f, 0.7f, 1}, {0.6f, 0.85f, 1, 1}, {1, 0.9f, 0.5f, 1}, {0.7f, 1, 0.7f, 1}};
    const char* names[4] = {"Dancer1", "Dancer2", "Dancer3", "Dancer4"};
    for (int i = 0; i < 4; ++i) {
        StandInClip& clip = Figure(stage, names[i], "stage/dancer.svg", 150, places[i], 10, tints[i]);
        auto& beat = clip.Owner().AddComponent<StandInBeatFollower>();
        beat.normal = &dancersNormal;
        beat.high = &dancersHigh;
        auto& dancer = clip.Owner().AddComponent<StandInDancer>();
        dancer.clip = &clip;
        dancer.beat = &beat;
        dancer.longTapPose = 1 + i % 5;
        m.dancers.push_back(&dancer);
        m.dancersBeat.push_back(&beat);
    }
    for (float x : {-7.8f, 1.9f}) {
        auto& prop = Sprite(stage, "Tarai", "stage/glow.svg", 700, {x, -1.4f, 0}, 2);
        m.tarais.push_back(&prop.Owner());
    }
    auto& crowd = Sprite(stage, "Audience", "stage/crowd.svg", 108, {0, -4.25f, 0}, 30);
    auto& crowdBeat = crowd.Owner().AddComponent<StandInBeatFollower>();
    crowdBeat.normal = &audienceNormal;
    crowdBeat.high = &audienceHigh;
    m.audienceBeat = &crowdBeat;
    m.audienceRenderer = &crowd;
    m.actorManager = &stage.AddComponent<StandInActors>();

    auto& lights = scene.CreateObject("Lights");
    m.globalLight = &Light(lights, "GlobalLight", LightType::Global, {0, 0, 0}, 1, Color::White());
    for (float x : {-4.5f, 3.5f}) {
        Light2D& spot = Light(lights, "NormalLight", LightType::Spot, {x, 5.5f, 0}, 11, {1, 0.92f, 0.8f, 1});
        spot.GetTransform().SetRotationZ(180);
        spot.SetOuterAngle(70);
        spot.SetInnerAngle(30);
        m.normalLights.push_back(&spot);
    }
    m.caveDarkLight = &Light(lights, "CaveDarkLight", LightType::Point, {-0.25f, 2.0f, 0}, 3, {0.5f, 0.6f, 1, 1});
    const Color flashColors[3] = {{1, 0.4f, 0.8f, 0.65f}, {0.4f, 0.9f, 1, 0.65f}, {1, 0.9f, 0.3f, 0.65f}};
    const float flashX[3] = {-6, -1.5f, 2.5f};
    for (int i = 0; i < 3; ++i) {
        auto& flash = Sprite(lights, "FlashLight", "songs/skin/flash.svg", 60, {flashX[i], 3.2f, 0}, 25);
        flash.SetColor(flashColors[i]);
        flash.Owner().SetActive(false);  // lit by the stage-3 interlude
        m.flashLights.push_back(&flash);
    }
    const Color beamColors[3] = {{1, 0.3f, 0.7f, 1}, {0.3f, 0.8f, 1, 1}, {0.7f, 1, 0.3f, 1}};
    const float beamX[3] = {-6.5f, -2.5f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        Light2D& beam = Light(lights, "DiscoLight", LightType::Spot, {beamX[i], 4.8f, 0}, 10, beamColors[i]);
        beam.SetInnerAngle(6);
        beam.SetOuterAngle(16);
        beam.GetTransform().SetRotationZ(150 + static_cast<float>(i) * 30);
        auto& disco = beam.Owner().AddComponent<StandInDiscoLights>();
        disco.light = &beam;
        disco.degreesPerSecond = i % 2 ? -90.0f : 110.0f;
        beam.Owner().SetActive(false);
        m.discoLights.push_back(&disco);
    }
}

// The rhythm playfield on the right, with the score at the top left; it keeps its place on the
// screen while the camera zooms.
void BuildPlayfield(Scene& scene, StageManager& m) {
    auto& holder = scene.CreateObject("Playfield");
    rhythm::PlayfieldLayout layout;
    layout.centerX = 5.3f;
    layout.laneWidth = 1.3f;
    rhythm::Playfield field = rhythm::Playfield::Build(&holder, layout);
    holder.AddComponent<PlayfieldFollower>();
    m.songManager = field.player;
    m.statsSystem = field.statistics;
    m.comboSystem = field.combo;
    SceneObject* score = field.root->FindChild("Score");
    score->transform.SetPosition({-4.6f, 4.35f, 0});
    m.uiScoreObject = score;
    m.uiScore = score->GetComponent<WorldLabel>();
    m.uiScore->SetHorizontalAlignment(HorizontalAlignment::Left);
    if (SceneObject* combo = field.root->FindChild("Combo")) combo->transform.SetPosition({-7.2f, 2.6f, 0});
    // The dancers pose with the notes, and the actors follow the score.
    std::vector<IDancer*> dancers = m.dancers;
    field.player->onNoteHit.AddListener([dancers](SceneObject&, rhythm::Grade) {
        for (IDancer* d : dancers) d->ActionSuccess();
    });
    field.player->onNoteMissed.AddListener([dancers](SceneObject&) {
        for (IDancer* d : dancers) d->ActionFail();
    });
    IActorRegistry* actors = m.actorManager;
    field.statistics->onScoreChanged.AddListener([actors](const std::string& text) { actors->OnChangeScore(text); });
}

UiGameOver& BuildGameOver(SceneObject& canvas) {
    auto& panel = MainSceneUi::Panel(canvas, "UiGameOver", {0, 0}, {1920, 1080});
    auto& bg = MainSceneUi::Rect(panel, "bg", {0, 30}, {1920, 620}, kPanel);
    auto& headline = MainSceneUi::Label(panel, "tmpStage", StageManager::T("game_over"), 110, {0, 250}, {1800, 150});
    headline.SetColor(kGold);
    auto& need = MainSceneUi::Label(panel, "tmpNeedScore", "", 54, {0, 100}, {1800, 110});
    auto& result = panel.AddComponent<UiGameOver>();
    result.bg = &bg;
    result.tmpStage = &headline;
    result.tmpNeedScore = &need;
    // Continue and title side by side, share under them; without continue the title control takes
    // the share control's column and the two stand centred one above the other.
    result.ContinueButton = &MainSceneUi::Button(panel, "ContinueButton", StageManager::T("continue_button"),
                                                 {-240, -60}, {420, 120}, kButton);
    result.TitleButton =
        &MainSceneUi::Button(panel, "TitleButton", StageManager::T("title_button"), {240, -60}, {420, 120}, kButtonQuiet);
    result.ShareButton =
        &MainSceneUi::Button(panel, "ShareButton", StageManager::T("share_button"), {0, -210}, {420, 110}, kButtonQuiet);
    // Where the house-ad button goes once the house ads plug one in.
    MainSceneUi::Panel(panel, "SelfAd", {660, -330}, {480, 320});
    return result;
}

void BuildUi(Scene& scene, StageManager& m) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();

    auto& menu = MainSceneUi::Panel(canvas, "UiStartMenu", {0, 0}, {1920, 1080});
    MainSceneUi::Rect(menu, "Band", {0, 120}, {1920, 420}, kPanel);
    auto& title = MainSceneUi::Label(menu, "Title", "Lumivale", 150, {0, 230}, {1600, 200});
    title.SetColor(kGold);
    MainSceneUi::Label(menu, "Tagline", StageManager::T("title_tagline"), 48, {0, 90}, {1700, 90});
    engine::Button& start = MainSceneUi::Button(menu, "StartButton", StageManager::T("start_button"), {0, -40},
                                                {520, 130}, kButton);
    engine::Button& privacy = MainSceneUi::Button(menu, "PrivacyButton", StageManager::T("privacy_button"),
                                                  {-660, -470}, {540, 80}, kButtonQuiet);
    MainSceneUi::Panel(menu, "SelfAdAtTitle", {640, -330}, {480, 320});
    m.uiStartMenu = &menu;

    auto& opening = MainSceneUi::Panel(canvas, "UiOpening", {0, 0}, {1920, 1080});
    engine::Button& skip =
        MainSceneUi::Button(opening, "SkipButton", StageManager::T("skip_button"), {780, 470}, {300, 90}, kButtonQuiet);
    m.uiOpening = &opening;

    auto& clear = MainSceneUi::Panel(canvas, "UiStageClear", {0, 0}, {1920, 1080});
    MainSceneUi::Rect(clear, "Band", {0, 200}, {1920, 220}, kPanel);
    MainSceneUi::Label(clear, "Text", StageManager::T("stage_clear"), 120, {0, 200}, {1800, 200}).SetColor(kGold);
    clear.SetActive(false);
    m.uiStageClear = &clear;

    auto& before = MainSceneUi::Panel(canvas, "UiBeforeStage", {0, 0}, {1920, 1080});
    auto& beforePanel = before.AddComponent<UiBeforeStage>();
    beforePanel.bg = &MainSceneUi::Rect(before, "bg", {0, 60}, {1920, 360}, kPanel);
    beforePanel.tmpStage = &MainSceneUi::Label(before, "tmpStage", "", 120, {0, 130}, {1800, 160});
    beforePanel.tmpStage->SetColor(kGold);
    beforePanel.tmpNeedScore = &MainSceneUi::Label(before, "tmpNeedScore", "", 60, {0, -10}, {1800, 100});
    before.SetActive(false);
    m.uiBeforeStage = &beforePanel;

    UiGameOver& result = BuildGameOver(canvas);
    result.Owner().SetActive(false);
    m.uiGameOver = &result;

    auto& narration = MainSceneUi::Panel(canvas, "UiMessage", {0, -300}, {1920, 240});
    auto& message = narration.AddComponent<UiMessage>();
    message.bg = &MainSceneUi::Rect(narration, "bg", {0, 0}, {1920, 240}, {0, 0, 0, 0.5f});
    message.tmp = &MainSceneUi::Label(narration, "tmp", "", 56, {0, 0}, {1700, 220});
    message.typeWriter = &message.tmp->Owner().AddComponent<Typewriter>();
    narration.SetActive(false);
    m.uiMessage = &message;

    auto& loading = MainSceneUi::Panel(canvas, "LoadingView", {0, 0}, {1920, 1080});
    MainSceneUi::Rect(loading, "Dim", {0, 0}, {1920, 1080}, {0, 0, 0, 0.6f}).SetRaycastTarget(true);
    MainSceneUi::Label(loading, "Text", StageManager::T("loading"), 64, {0, 0}, {1200, 120})
        .Owner()
        .AddComponent<LodingTextAnimation>();
    loading.SetActive(false);
    m.LoadingView = &loading;

    auto& box = MainSceneUi::Panel(canvas, "MessageDisplay", {0, 0}, {1920, 1080});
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
    result.TitleButton->onClick.AddListener([flow] {
        if (!flow) return;
        flow->uiGameOver->Hide();
        flow->InitTitle2();
    });
    result.ShareButton->onClick.AddListener([flow] {
        if (flow) flow->OnPushShareButton();
    });
    engine::Button* continueButton = result.ContinueButton;
    result.ContinueButton->onClick.AddListener([flow, continueButton] {
        if (!flow) return;
        // One reward flow at a time: the button comes back when this one has answered.
        continueButton->SetInteractable(false);
        [](WeakRef<StageManager> f, WeakRef<engine::Button> b) -> Task<void> {
            co_await f->ContinueStage();
            if (b) b->SetInteractable(true);
        }(flow, WeakRef<engine::Button>(continueButton))
                                                     .Forget();
    });
}
}  // namespace

void MainScene::Register() { SceneManager::RegisterScene(kName, Build); }

void MainScene::SetAutoControls(std::optional<AutoControlOptions> options) { AutoOptions() = options; }

void MainScene::Build(Scene& scene) {
    auto& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera.SetBackgroundColor({0.06f, 0.04f, 0.1f, 1});
    auto& controller = scene.CreateObject("StageManager");
    auto& bubbles = controller.AddComponent<FukidashiManager>();
    bubbles.bubbleTemplate = FukidashiTemplate::Build;
    // The flow starts last, once the scene is complete: it is built inactive and woken at the end.
    controller.SetActive(false);
    auto& m = controller.AddComponent<StageManager>();
    m.needScore.assign(std::begin(kNeedScore), std::end(kNeedScore));
    m.bpm.assign(std::begin(kBpm), std::end(kBpm));
    m.skipOpening = false;
    m.fukidashiManager = &bubbles;
    BuildStage(scene, m);
    BuildPlayfield(scene, m);
    BuildUi(scene, m);
    for (auto* clip : {&m.audioClap, &m.audioZannenn}) *clip = &controller.AddComponent<AudioSource>();
    if (AutoOptions()) {
        auto& hands = scene.CreateObject("AutoControls").AddComponent<AutoControls>();
        hands.stage = &m;
        hands.options = *AutoOptions();
    }
    controller.SetActive(true);
}
