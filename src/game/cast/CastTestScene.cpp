/*
 * Builds the stage set, opens its cave and hands it to a driver component that runs the show frame
 * by frame. Without a song the driver makes up the beat and the score from elapsed time; with one
 * it leaves both to the playfield's events, bound to the cast before the driver is added. The
 * change to disco light hangs on elapsed time alone, so it comes in either mode. Registering
 * stores a builder, which creates all of this for the scene it is given.
 */
#include "game/cast/CastTestScene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/clip/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/Light2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/task/Task.h"
#include "engine/text/UILabel.h"
#include "engine/tween/Tweens.h"
#include "game/cast/ActorManager.h"
#include "game/cast/BeatSelf.h"
#include "game/cast/CastRhythmBinding.h"
#include "game/cast/ColorfulNotesHandler.h"
#include "game/cast/Dancer.h"
#include "game/cast/DiscoLights.h"
#include "game/cast/DiscoLights2.h"
#include "game/cast/FlashLight.h"
#include "game/cast/SpriteFade.h"
#include "game/cast/StageArt.h"
#include "game/cast/StageSet.h"
#include "rhythm/ComboDisplay.h"
#include "rhythm/Playfield.h"
#include "rhythm/SongLibrary.h"
#include "rhythm/SongPlayer.h"
#include "rhythm/Statistics.h"

using engine::SceneObject;

namespace {
constexpr engine::Vector3 kGoddessOutside{-0.11f, 0.4f, 0};
constexpr engine::Vector3 kDoorOpened{-2.82f, 1.17f, 0};

// The stage as it stands at the end of the last stage: the cave open, the goddess dancing.
void OpenTheCave(const StageSet& set) {
    set.grotlen->transform.SetPosition(kDoorOpened);
    set.shiningGrotlen->Owner().SetActive(true);
    set.shiningGrotlen->SetColor(engine::Color::White());
    // The first light stands at full alpha, the others at 0.8.
    for (size_t i = 0; i < set.grotlenLights.size(); ++i)
        set.grotlenLights[i]->SetColor(engine::Color::White().WithAlpha(i == 0 ? 1 : 0.8f));
    for (engine::ClipPlayer* anime : set.grotlenLightAnimes) {
        anime->SetEnabled(true);
        anime->Play("shine");
    }
    SceneObject& goddess = set.amaterasu->Owner();
    goddess.SetActive(true);
    goddess.transform.SetPosition(kGoddessOutside);
    set.amaterasu->Play("dance");
    set.amaterasuBeat->Resume();
}

// The lights of the disco: the stage lights dim and go out, the scene turns pink, the turning
// lights fade in and the flashes start.
void StartDisco(const StageSet& set) {
    for (engine::Light2D* light : set.normalLights) {
        // The light's object is switched off when the tween completes, so the light is first seen
        // dimming to 0.5 and then goes out in one step.
        engine::Tweens::To([light] { return light->Intensity(); },
                           [light](float v) { light->SetIntensity(v); }, 0.5f, 1)
            .SetLink(*light)
            .OnComplete([light] { light->Owner().SetActive(false); });
    }
    engine::Light2D* global = set.globalLight;
    engine::Tweens::To([global] { return global->Intensity(); },
                       [global](float v) { global->SetIntensity(v); }, 0.55f, 1)
        .SetLink(*global);
    engine::Tweens::To([global] { return global->GetColor(); },
                       [global](engine::Color c) { global->SetColor(c); },
                       engine::Color{1, 0.75f, 1, 1}, 1)
        .SetLink(*global);
    // These sprites and the 2D flash lights below are separate lists: the sprites fade in over a
    // second, while the 2D lights are just switched on.
    for (engine::SpriteRenderer* flash : set.flashLights) {
        FadeSpriteIn(*flash, 1, 1);
        flash->Owner().SetActive(true);
    }
    for (FlashLight* flash : set.flashLights2D) flash->Owner().SetActive(true);
    for (DiscoLights2* disco : set.discoLights) disco->ShowLights();
    set.discoBeams->ShowLights();
}

// Small swatches with hit counts, one per note colour, along the right edge.
ColorfulNotesHandler& BuildNoteColours(engine::Scene& scene) {
    struct Entry {
        const char* name;
        engine::Color color;
    } entries[] = {{"Sakura", {1, 0.55f, 0.75f, 1}},
                   {"Sun", {1, 0.8f, 0.25f, 1}},
                   {"Leaf", {0.45f, 0.9f, 0.45f, 1}},
                   {"Sky", {0.4f, 0.75f, 1, 1}}};
    auto& canvas = scene.CreateObject("Note Colours");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& handler = canvas.AddComponent<ColorfulNotesHandler>();
    // Rows are 90 units apart and 70 high, which leaves a gap of 20: the first sits at y 300, the
    // fourth at 300 - 3 * 90 = 30.
    for (size_t i = 0; i < std::size(entries); ++i) {
        auto& display = SceneObject::Create(entries[i].name, &canvas);
        auto& rect = display.AddComponent<engine::RectTransform>();
        rect.SetAnchoredPosition({840, 300 - 90.0f * static_cast<float>(i)});
        rect.sizeDelta = {160, 70};
        auto& swatch = SceneObject::Create("Swatch", &display);
        auto& swatchRect = swatch.AddComponent<engine::RectTransform>();
        swatchRect.SetAnchoredPosition({-45, 0});
        swatchRect.sizeDelta = {50, 50};
        swatch.AddComponent<engine::UIImage>();
        auto& text = SceneObject::Create("Count", &display);
        auto& textRect = text.AddComponent<engine::RectTransform>();
        textRect.SetAnchoredPosition({35, 0});
        textRect.sizeDelta = {100, 60};
        auto& label = text.AddComponent<engine::UILabel>("-");
        label.SetFontSize(40);
        // The entry carries just the display; the handler looks up the label and the image below
        // it when it starts, so the list has to be filled by then. The name also becomes the name
        // of each note of this colour.
        handler.randomColors.push_back({entries[i].name, entries[i].color, &display});
    }
    return handler;
}

// Runs the scene: poses on the beat and the rising score without a song, the song with one, and
// the disco from its time.
class CastTestDriver : public engine::Component {
public:
    // At most one of stage and song is set by the two Register overloads; with neither, the
    // playfield is left as default constructed.
    CastTestDriver(StageSet set, double discoAt, std::optional<int> stage,
                   std::optional<rhythm::SongItem> song, rhythm::Playfield field)
        : set_(std::move(set)),
          discoAt_(discoAt),
          stage_(stage),
          song_(std::move(song)),
          field_(field) {}

protected:
    void Start() override {
        OpenTheCave(set_);
        // A song at hand wins and plays at once; a stage number has to be loaded first, and that
        // task runs on without being awaited.
        if (song_)
            Play(*song_);
        else if (stage_)
            LoadAndPlay().Forget();
    }

    void Update() override {
        elapsed_ += engine::Time::DeltaTime();
        // The flag makes the change happen once, and the comparison is >= because a frame seldom
        // lands exactly on the wanted time.
        if (!disco_ && elapsed_ >= discoAt_) {
            disco_ = true;
            StartDisco(set_);
        }
        // A playfield has a player, and its events then drive poses and score; going on here would
        // overwrite them every frame.
        if (field_.player) return;
        CyclePoses();
        RaiseScore();
    }

private:
    // Every dancer in a different pose, each moving on to the next pose at every beat.
    void CyclePoses() {
        // The beat is worked out from total time, not counted up, so it can't drift, and a slow
        // frame jumps straight to the current beat. At 124 BPM, 1 second gives 2.07, so beat 2.
        int beat = static_cast<int>(std::floor(elapsed_ * kStageSetBpm / 60.0));
        if (beat == lastBeat_) return;
        lastBeat_ = beat;
        for (size_t i = 0; i < set_.dancers.size(); ++i) {
            Dancer* dancer = set_.dancers[i];
            // Adding the index sets neighbours one pose apart, and the modulo wraps it: on beat 2
            // the first dancer takes pose3 and the fourth (2 + 3) % 5 + 1, pose1. Up to five
            // dancers therefore all differ.
            std::string pose =
                "pose" + std::to_string((beat + static_cast<int>(i)) % Dancer::kPoseCount + 1);
            if (dancer->swfController) dancer->swfController->Play(pose);
            // The clip is played directly here, not through the dancer's own actions, so its
            // record of the current pose has to be kept in step by hand.
            dancer->currentPose = pose;
        }
    }

    void RaiseScore() {
        // Integer division rounds down to steps of 500: after 1.3 seconds 7800 becomes 7500. At
        // 6000 points per second a new step comes about twelve times a second.
        int score = static_cast<int>(elapsed_ * CastTestScene::kScorePerSecond) / 500 * 500;
        if (score == lastScore_) return;
        lastScore_ = score;
        set_.actorManager->OnChangeScore(std::to_string(score));
    }

    engine::Task<void> LoadAndPlay() {
        // The load may outlast the scene, so the driver is reached through a weak reference after
        // the wait, and no member is touched before that test.
        engine::WeakRef<CastTestDriver> self(this);
        rhythm::SongItem song;
        try {
            // The stage number is read before the coroutine suspends.
            song = co_await rhythm::SongLibrary::LoadAsync(*stage_);
        } catch (const std::exception& e) {
            // A failed load ends the task with a log line; no song starts, but the disco still
            // comes at its time.
            engine::Log::Write(std::string("cast-test: ") + e.what());
            co_return;
        }
        if (self) Play(song);
    }

    void Play(const rhythm::SongItem& song) {
        // Score and combo are cleared before the song starts, so that nothing it reports is wiped
        // afterwards.
        field_.statistics->Reset();
        field_.combo->Reset();
        field_.player->Play(song);
    }

    StageSet set_;
    double discoAt_;
    std::optional<int> stage_;
    std::optional<rhythm::SongItem> song_;
    rhythm::Playfield field_;
    double elapsed_ = 0;
    bool disco_ = false;
    // Both start at -1, a value that neither the beat nor the score takes, so beat 0 and score 0
    // are acted on too.
    int lastBeat_ = -1;
    int lastScore_ = -1;
};

void Build(engine::Scene& scene, double discoAt, std::optional<int> stage,
           std::optional<rhythm::SongItem> song) {
    StageSet set = BuildStageSet(scene);
    rhythm::Playfield field;
    // The playfield and the note colours are made just for a song; otherwise the field's player
    // stays unset, which is how Update tells the two modes apart.
    if (stage || song) {
        field = rhythm::Playfield::Build(&scene.CreateObject("Rhythm"));
        BindCastToRhythm(set, field, &BuildNoteColours(scene));
    }
    // The driver keeps its own copies of the set and the field, whose members point to objects in
    // the scene.
    set.root->AddComponent<CastTestDriver>(set, discoAt, stage, std::move(song), field);
}
}  // namespace

void CastTestScene::Register(double discoAt, std::optional<int> song) {
    // The values are captured by copy, so the builder doesn't depend on the caller's variables.
    engine::SceneManager::RegisterScene(kName, [discoAt, song](engine::Scene& scene) {
        Build(scene, discoAt, song, std::nullopt);
    });
}

void CastTestScene::Register(double discoAt, const rhythm::SongItem& song) {
    // The whole song is copied into the builder, so the caller's item need not outlive this call.
    engine::SceneManager::RegisterScene(kName, [discoAt, song](engine::Scene& scene) {
        Build(scene, discoAt, std::nullopt, song);
    });
}

double CastTestScene::SecondsNeeded(double discoAt, std::optional<int> song) {
    // With the disco at 8 seconds this gives 8 + 6 = 14.
    if (!song) return discoAt + kDiscoSeconds;
    // With a song its chart length plus one second counts and the disco time plays no part; a
    // chart that fails to load falls back to the time needed without a song.
    try {
        return rhythm::SongLibrary::LoadChartOnly(*song).Length() + 1.0;
    } catch (const std::exception&) {
        return discoAt + kDiscoSeconds;
    }
}
