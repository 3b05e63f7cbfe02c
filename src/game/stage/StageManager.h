#pragma once
// The main scene's controller: the title, the three stages in order with their cumulative
// targets, the judgement at each song's end, game over with a continue from stage 2 on, the
// all-clear result, and the story scenes: the opening, the cave scenes after stages 1 and 2 and
// the stage-3 interlude. It also takes the end-of-run screenshot and shares it.
//
// A run's score is the rhythm engine's score, cumulative over the three stages; it is reset only
// at the title. Stages are 0, 1, 2 in currentStage and on the per-stage lists; screens show 1-3.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "rhythm/SongItem.h"

namespace engine {
class AudioSource;
class Camera;
class Light2D;
class SceneObject;
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace rhythm {
class ComboDisplay;
class SongPlayer;
class Statistics;
}  // namespace rhythm

class FukidashiManager;
class HouseAdButton;
class IActorRegistry;
class IBeatFollower;
class IBeatSource;
class IClipActor;
class IDancer;
class IDiscoLights;
class IStageAnimation;
class MessageDisplay;
class UiBeforeStage;
class UiGameOver;
class UiMessage;

class StageManager : public engine::Component {
public:
    // Configuration.
    std::vector<int> needScore;
    std::vector<int> bpm;
    bool skipOpening = false;
    int currentStage = 0;
    // The stage songs, filled as they finish loading (empty items until then).
    std::vector<rhythm::SongItem> songs;

    // Scene references.
    rhythm::SongPlayer* songManager = nullptr;
    rhythm::Statistics* statsSystem = nullptr;
    rhythm::ComboDisplay* comboSystem = nullptr;
    UiBeforeStage* uiBeforeStage = nullptr;
    UiGameOver* uiGameOver = nullptr;
    UiMessage* uiMessage = nullptr;
    ::MessageDisplay* MessageDisplay = nullptr;
    engine::SceneObject* LoadingView = nullptr;
    engine::SceneObject* uiStartMenu = nullptr;
    engine::TextLabel* uiScore = nullptr;
    engine::SceneObject* uiScoreObject = nullptr;  // the object uiScore is on
    engine::SceneObject* uiOpening = nullptr;
    engine::SceneObject* playfield = nullptr;  // the lanes and notes, shown only for the stages
    engine::SceneObject* uiStageClear = nullptr;
    IBeatSource* beatManager = nullptr;
    IBeatSource* highSpeedBeatManager = nullptr;
    IBeatSource* audienceBeatManager = nullptr;
    IBeatSource* audienceHighBeatManager = nullptr;
    IBeatFollower* audienceBeat = nullptr;
    std::vector<IBeatFollower*> dancersBeat;
    std::vector<IDancer*> dancers;
    std::vector<engine::SceneObject*> tarais;
    engine::AudioSource* audioClap = nullptr;
    engine::AudioSource* audioZannenn = nullptr;
    IClipActor* amaterasu = nullptr;
    IBeatFollower* amaterasuBeat = nullptr;       // the BeatSelf on her object
    engine::AudioSource* amaterasuCry = nullptr;  // the audio source on her object
    engine::SceneObject* grotlen = nullptr;
    engine::SpriteRenderer* shiningGrotlen = nullptr;
    std::vector<engine::SpriteRenderer*> grotlenLights;
    std::vector<IStageAnimation*> grotlenLightAnimes;
    std::vector<engine::Light2D*> normalLights;
    std::vector<engine::SpriteRenderer*> flashLights;
    std::vector<IDiscoLights*> discoLights;
    engine::Light2D* caveDarkLight = nullptr;
    engine::Light2D* globalLight = nullptr;
    HouseAdButton* SelfAdAtTitle = nullptr;  // none until the house ads plug one in
    engine::SpriteRenderer* audienceRenderer = nullptr;
    IActorRegistry* actorManager = nullptr;
    FukidashiManager* fukidashiManager = nullptr;  // found on this object at start when unset

    // Where the flow meets the ad layer and the songs; the defaults use the game's ad facade and
    // the rhythm engine's background loading. Tests script them.
    struct Hooks {
        std::function<void(StageManager&)> handOver;  // loading view and message box to the ads
        std::function<void()> interstitialRequest;    // after a game over and the all clear
        std::function<engine::Task<bool>()> continueGate;  // true: the continue is granted
        std::function<engine::Task<rhythm::SongItem>(int stage)> loadSong;  // stage 1..3
    };
    Hooks hooks = DefaultHooks();
    // The game's hooks, or the ones a test has put in their place for the next scenes.
    static Hooks DefaultHooks();
    static void OverrideDefaultHooks(std::optional<Hooks> hooks);

    // Tester's line per event ("game: stage 1 start score 0 need 9000"); printed by the game.
    static void SetEventSink(std::function<void(const std::string&)> sink);

    void InitTitle();
    void InitTitle2();
    engine::Task<void> StartGame();
    engine::Routine StartStage();
    void OnFinishStage();
    void GameOver();
    engine::Task<void> ContinueStage();
    engine::Routine AfterStageClear();
    engine::Routine StageClear3();
    static std::string T(const std::string& key);
    static float D(float duration);

    // The opening.
    engine::Routine Opening();
    void SkipOpeing();

    // The cave and the stage-3 interlude.
    void OffNormalLights();
    void OnDiscoLights();
    engine::Routine ZoomInGrotlen();
    engine::Routine ZoomOutGrotlen();

    // Share and privacy.
    void OnPushShareButton();
    void OpenPrivacyPolicy();
    // The share text for the current score and result.
    std::string ShareText() const;

    // State, readable for tests and the auto controls.
    int BeforeStageScore = 0;
    bool allClear = false;
    std::string ScreenShotfilePath;
    bool IsStageRunning() const { return stageRunning_; }
    bool IsOpeningRunning() const;
    // Whether the song of stage index `stage` has loaded (or failed to).
    bool IsSongReady(int stage) const;

    // Unscaled seconds from the disco lights to the stage-3 check (about 65 s into the song).
    static constexpr float kStage3CheckSeconds = 60.5f;
    static constexpr float kSpeechX = -0.1f, kSpeechY = 1.48f;
    static constexpr float kCaveSpeechX = 0, kCaveSpeechY = 0.8f;

protected:
    void Start() override;

private:
    struct CaveScene {
        float d;
        const char* lines[3];
        float durations[3];
    };
    void PrepareOpening();
    void LoadSongs();
    void SetTempos(int b);
    engine::Routine MyStartCoroutine(engine::Routine ienum);
    engine::Routine Speak(float x, float y, const std::string& key, float duration);
    engine::Routine Narrate(const std::string& key, float duration);
    engine::Routine StageClear1();
    engine::Routine StageClear2();
    engine::Routine RunCaveScene(const CaveScene& scene);
    engine::Routine Stage3Opening();
    engine::Routine Stage3Next();
    engine::Routine Zoom(float size, float y);
    void SaveScreenShot();
    void PlayOnDancers(const std::string& sequence);
    void PauseDancers();
    int Score() const;
    int Need() const;
    void Emit(const std::string& line) const;

    std::optional<engine::RoutineHandle> OpninegCoroutine;
    std::optional<engine::RoutineHandle> SubCoroutine;
    engine::Tween OpeningTween;
    std::vector<bool> songReady_;
    bool stageRunning_ = false;
    uint64_t attempts_ = 0;
};
