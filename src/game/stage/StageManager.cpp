/*
 * Drives a run of the game from the title through three stages to a game over or the final panel.
 * Start hooks up the song-finished event, begins loading the songs and goes to the title, the
 * opening or back into a reloaded game. StartGame waits for the song and runs StartStage, whose
 * song ends in OnFinishStage; the score then leads to GameOver, AfterStageClear or StageClear3.
 * AfterStageClear and ContinueStage loop back to StartStage. They share currentStage, counted from
 * 0, the cumulative score in statsSystem, and BeforeStageScore, to which a continue returns.
 */
#include "game/stage/StageManager.h"

#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/l10n/LocalizationTable.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Waits.h"
#include "engine/text/TextLabel.h"
#include "engine/text/UILabel.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdUtil.h"
#include "game/pause/PauseMenu.h"
#include "game/speech/FukidashiManager.h"
#include "game/stage/HouseAdButton.h"
#include "game/stage/MessageDisplay.h"
#include "game/stage/StageCastPorts.h"
#include "game/stage/UiBeforeStage.h"
#include "game/stage/UiGameOver.h"
#include "game/startup/LangManager.h"
#include "rhythm/ComboDisplay.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/SongLibrary.h"
#include "rhythm/SongPlayer.h"
#include "rhythm/Statistics.h"

using namespace engine;

namespace {
std::function<void(const std::string&)>& EventSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

constexpr int kStages = 3;
constexpr float kBeforeStageSeconds = 2.8f;
constexpr float kAfterPanelSeconds = 0.5f;
constexpr float kAudienceDelayStage2 = 4.2f;
constexpr float kInterstitialDelay = 0.8f;
}  // namespace

static std::optional<StageManager::Hooks>& HookOverride() {
    static std::optional<StageManager::Hooks> hooks;
    return hooks;
}

// An override replaces the hooks as a whole, and passing none brings the built-in ones back at the
// next DefaultHooks call.
void StageManager::OverrideDefaultHooks(std::optional<Hooks> hooks) {
    HookOverride() = std::move(hooks);
}

StageManager::Hooks StageManager::DefaultHooks() {
    if (HookOverride()) return *HookOverride();
    Hooks h;
    h.handOver = [](StageManager& m) {
        AdUtil::SetLoadingView(m.LoadingView);
        AdUtil::SetMessageDisplay(m.MessageDisplay);
    };
    // Forget detaches the task, so the game-over panel does not wait for the ad; continueGate
    // instead returns a task that ContinueStage awaits.
    h.interstitialRequest = [] { AdUtil::ShowInterstitial(kInterstitialDelay).Forget(); };
    h.continueGate = [] { return AdUtil::PlayRewardVideo(); };
    h.loadSong = [](int stage) { return rhythm::SongLibrary::LoadAsync(stage); };
    return h;
}

void StageManager::SetEventSink(std::function<void(const std::string&)> sink) {
    EventSink() = std::move(sink);
}

void StageManager::Emit(const std::string& line) const {
    if (EventSink()) EventSink()("game: " + line);
}

std::string StageManager::T(const std::string& key) {
    return LocalizationTable::Main().Translate(key);
}

// English gets twice the time, so 1.5 seconds becomes 3; other languages keep the duration.
float StageManager::D(float duration) {
    return LangManager::currentLanguage() == Lang::English ? duration * 2 : duration;
}

int StageManager::Score() const {
    return statsSystem->score;
}
int StageManager::Need() const {
    return needScore[static_cast<size_t>(currentStage)];
}

void StageManager::Start() {
    if (hooks.handOver) hooks.handOver(*this);
    if (!fukidashiManager) fukidashiManager = GetComponent<FukidashiManager>();
    // The listener holds a weak reference because the event may fire after this component is gone.
    songManager->onSongFinished.AddListener([self = WeakRef<StageManager>(this)] {
        if (self) self->OnFinishStage();
    });
    beatManager->ChangeBpm(static_cast<float>(bpm[static_cast<size_t>(currentStage)]));
    highSpeedBeatManager->ChangeBpm(static_cast<float>(bpm[static_cast<size_t>(currentStage)] * 5));
    LoadSongs();
    // A restart or a return to the title from the pause menu reloads the scene and goes on here.
    if (PauseMenu::StartAfterReload(*this)) return;
    if (skipOpening) {
        InitTitle();
        return;
    }
    PrepareOpening();
}

void StageManager::LoadSongs() {
    songs.assign(kStages, rhythm::SongItem{});
    songReady_.assign(kStages, false);
    for (int i = 0; i < kStages; ++i) {
        // The lambda captures nothing and takes what it needs as parameters, which the coroutine
        // frame keeps after the loop has moved on.
        [](WeakRef<StageManager> self, int index, Task<rhythm::SongItem> load) -> Task<void> {
            rhythm::SongItem song;
            try {
                song = co_await load;
            } catch (const std::exception& e) {
                // A failed load is logged and still marked ready with a default item, so StartGame
                // stops waiting and can show its message.
                Log::Write(std::string("error: song of stage ") + std::to_string(index + 1) + ": " +
                           e.what());
            }
            if (!self) co_return;
            // The item is stored before its flag is set, as StartGame reads the item once the flag
            // is true.
            self->songs[static_cast<size_t>(index)] = song;
            self->songReady_[static_cast<size_t>(index)] = true;
        }(WeakRef<StageManager>(this), i, hooks.loadSong(i + 1))
                                                                                      .Forget();
    }
}

// False for a negative or too large index, and for any index before LoadSongs has sized the list.
bool StageManager::IsSongReady(int stage) const {
    return stage >= 0 && static_cast<size_t>(stage) < songReady_.size() &&
           songReady_[static_cast<size_t>(stage)];
}

// Resets the set, the cast, the score and the combo but leaves currentStage alone; InitTitle2 also
// goes back to the first stage.
void StageManager::InitTitle() {
    for (SceneObject* t : tarais) t->SetActive(true);
    for (IDancer* d : dancers) {
        d->Object().SetActive(true);
        d->Play("stop");
    }
    for (IDiscoLights* l : discoLights)
        if (l) l->Object().SetActive(false);
    for (SpriteRenderer* f : flashLights)
        if (f) f->Owner().SetActive(false);
    for (Light2D* l : normalLights) {
        if (!l) continue;
        l->SetIntensity(1);
        l->Owner().SetActive(true);
    }
    uiStartMenu->SetActive(true);
    if (playfield) playfield->SetActive(false);
    uiScoreObject->SetActive(false);
    uiOpening->SetActive(false);
    audienceRenderer->SetColor({1, 1, 1, 1});
    globalLight->SetIntensity(0.4f);
    grotlen->transform.SetPosition({-0.25f, 2.2f, 0});
    amaterasu->Object().SetActive(true);
    if (amaterasuBeat) amaterasuBeat->Pause();
    amaterasu->Object().transform.SetLocalScale({2, 2, 0});
    amaterasu->Object().transform.SetPosition({-0.11f, 0.91f, 0});
    amaterasu->SetDrawingOrder(1);
    amaterasu->StopOn("stop");
    amaterasu->Object().SetActive(false);
    caveDarkLight->Owner().SetActive(false);
    shiningGrotlen->Owner().SetActive(false);
    actorManager->HideAll();
    PauseDancers();
    // Normal speed undoes the HighSpeed of a stage clear, and Pause comes last so that the
    // audience ends up still.
    audienceBeat->NormalSpeed();
    audienceBeat->Pause();
    statsSystem->Reset();
    comboSystem->Reset();
    Emit("title");
}

void StageManager::InitTitle2() {
    InitTitle();
    currentStage = 0;
    // After an all clear the cave stood open in coloured light; the door is shut again by
    // InitTitle, so its light shafts and the disco colour go too.
    for (SpriteRenderer* shaft : grotlenLights)
        if (shaft) shaft->SetColor(shaft->GetColor().WithAlpha(0));
    globalLight->SetColor(Color::White());
}

Task<void> StageManager::StartGame() {
    WeakRef<StageManager> self(this);
    if (SelfAdAtTitle) SelfAdAtTitle->Refresh();
    if (!IsSongReady(currentStage)) {
        // The title waits for the song behind the loading overlay.
        if (LoadingView) LoadingView->SetActive(true);
        // The predicate is also true once this component is gone, so the wait ends and the check
        // after it can leave.
        auto ready = [self] { return !self || self->IsSongReady(self->currentStage); };
        co_await WaitUntil(ready);
        if (!self) co_return;
        if (LoadingView) LoadingView->SetActive(false);
    }
    if (songs[static_cast<size_t>(currentStage)].IsEmpty()) {
        // A song that cannot be read: say so instead of a stage that never ends.
        if (MessageDisplay) co_await MessageDisplay->Show(T("Error"), T("song_load_error"));
        co_return;
    }
    StartRoutine(Owner(), StartStage());
}

// At a tempo of 112 the high-speed source runs at 560 and the audience's high-speed source at 224.
void StageManager::SetTempos(int b) {
    beatManager->ChangeBpm(static_cast<float>(b));
    highSpeedBeatManager->ChangeBpm(static_cast<float>(b * 5));
    audienceBeatManager->ChangeBpm(static_cast<float>(b));
    audienceHighBeatManager->ChangeBpm(static_cast<float>(b * 2));
}

// stageRunning_ is raised before the panel shows, so the lead-in of 2.8 + 0.5 = 3.3 seconds counts
// as part of the stage.
Routine StageManager::StartStage() {
    stageRunning_ = true;
    allClear = false;
    // Taken before a note is played, this is the score ContinueStage goes back to.
    BeforeStageScore = Score();
    if (playfield) playfield->SetActive(true);
    uiScoreObject->SetActive(true);
    SetTempos(bpm[static_cast<size_t>(currentStage)]);
    Emit("stage " + std::to_string(currentStage + 1) + " start score " + std::to_string(Score()) +
         " need " + std::to_string(Need()));
    uiBeforeStage->Show(currentStage + 1, Need());
    co_await WaitForSeconds(kBeforeStageSeconds);
    uiBeforeStage->Hide();
    co_await WaitForSeconds(kAfterPanelSeconds);
    // Each attempt draws its own autoplay (a retried stage is not the same run again).
    songManager->autoplaySeed = rhythm::RhythmSettings::autoplaySeed + attempts_++;
    songManager->Play(songs[static_cast<size_t>(currentStage)]);
    if (currentStage == 2) StartRoutine(Owner(), Stage3Opening());
    // In stage 2 the audience, paused by AfterStageClear or GameOver, resumes 4.2 seconds after
    // Play, about 7.5 seconds into StartStage.
    if (currentStage == 1) {
        IBeatFollower* audience = audienceBeat;
        Tweens::DelayedCall(
            kAudienceDelayStage2, [audience] { audience->Resume(); }, true)
            .SetLink(Owner());
    }
}

void StageManager::PauseDancers() {
    for (IBeatFollower* b : dancersBeat) b->Pause();
}

void StageManager::PlayOnDancers(const std::string& sequence) {
    for (IDancer* d : dancers) d->Play(sequence);
}

// Reaching the need is enough: with a need of 7500, a score of 7500 clears the stage and 7499 ends
// in GameOver. Index 2 is the last stage, so it gets its own ending.
void StageManager::OnFinishStage() {
    stageRunning_ = false;
    PauseDancers();
    if (Score() < Need()) {
        SaveScreenShot();
        GameOver();
    } else if (currentStage == 2) {
        SaveScreenShot();
        StartRoutine(Owner(), StageClear3());
    } else {
        Emit("stage " + std::to_string(currentStage + 1) + " clear score " +
             std::to_string(Score()));
        StartRoutine(Owner(), AfterStageClear());
    }
}

void StageManager::GameOver() {
    Emit("game over stage " + std::to_string(currentStage + 1) + " score " +
         std::to_string(Score()));
    uiGameOver->Show(Need(), currentStage > 0);
    audienceBeat->Pause();
    if (audioZannenn) audioZannenn->Play();
    if (hooks.interstitialRequest) hooks.interstitialRequest();
}

// A refused continue leaves the game-over panel and the score as they are.
Task<void> StageManager::ContinueStage() {
    WeakRef<StageManager> self(this);
    const bool granted = co_await hooks.continueGate();
    if (!self) co_return;
    if (!granted) {
        Emit("continue refused stage " + std::to_string(currentStage + 1));
        co_return;
    }
    // The score must be put back before StartStage, which records it again as BeforeStageScore. If
    // stage 2 began at 8000 and ended at 25000, it restarts at 8000.
    statsSystem->SetScore(BeforeStageScore);
    uiScore->SetText(std::to_string(BeforeStageScore));
    PlayOnDancers("stop");
    uiGameOver->Hide();
    Emit("continue stage " + std::to_string(currentStage + 1) + " score " +
         std::to_string(Score()));
    StartRoutine(Owner(), StartStage());
}

// The clear panel stays for 4 + 1 = 5 seconds, and the audience pulses at high speed for the first
// 4 of them.
Routine StageManager::AfterStageClear() {
    uiStageClear->SetActive(true);
    audienceBeat->Resume();
    audienceBeat->HighSpeed();
    if (audioClap) audioClap->Play();
    co_await WaitForSeconds(4);
    audienceBeat->NormalSpeed();
    audienceBeat->Pause();
    co_await WaitForSeconds(1);
    uiStageClear->SetActive(false);
    PlayOnDancers("stop");
    if (currentStage == 0) co_await StageClear1();
    if (currentStage == 1) co_await StageClear2();
    // The index moves on after both checks, so that one clear sequence runs, and before
    // StartStage, which picks the need, tempo and song by it.
    currentStage += 1;
    StartRoutine(Owner(), StartStage());
}

// No stage follows the last one, so the run ends on the game-over panel, reused with other texts.
Routine StageManager::StageClear3() {
    allClear = true;
    Emit("all clear score " + std::to_string(Score()));
    uiGameOver->tmpStage->SetText(T("all_stage_clear"));
    uiGameOver->tmpNeedScore->SetText("Thank you for playing!!");
    uiGameOver->Owner().SetActive(true);
    // Shown as it stands, without fades; but a panel hidden before (a game over and a continue)
    // was faded to nothing, so its alphas are put back first.
    uiGameOver->ShowAtOnce();
    uiGameOver->RefreshContinueButton(false);
    audienceBeat->Resume();
    audienceBeat->HighSpeed();
    if (audioClap) audioClap->Play();
    for (IDancer* d : dancers) d->ActionLongStart();
    if (hooks.interstitialRequest) hooks.interstitialRequest();
    // No step above waits; this co_await makes the function a coroutine that StartRoutine can run.
    co_await NextFrame();
}
