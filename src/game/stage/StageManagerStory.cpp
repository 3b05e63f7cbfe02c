// The story scenes of the main scene: the opening, the cave scenes after stages 1 and 2 and the
// stage-3 interlude.
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/TweenWait.h"
#include "engine/task/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/settings/GameSettings.h"
#include "game/speech/Fukidashi.h"
#include "game/speech/FukidashiManager.h"
#include "game/stage/StageCastPorts.h"
#include "game/stage/StageManager.h"
#include "game/stage/UiMessage.h"
#include "rhythm/SongPlayer.h"
#include "rhythm/Statistics.h"

using namespace engine;

namespace {
// The cave's burst of light for players who asked for less flashing: a slow dawn.
constexpr float kSoftBurstSeconds = 1.5f;

// The tween starts from the intensity the light has when it begins, so a caller that wants a rise
// from dark sets 0 first. The link ties it to the light, whose raw pointer both lambdas hold.
Tween LightIntensity(Light2D* light, float to, float duration) {
    return Tweens::To([light] { return light->Intensity(); },
                      [light](float v) { light->SetIntensity(v); }, to, duration)
        .SetTarget(light)
        .SetLink(*light);
}

Tween SpriteFade(SpriteRenderer* sprite, float to, float duration) {
    return Tweens::Fade([sprite] { return sprite->GetColor(); },
                        [sprite](Color c) { sprite->SetColor(c); }, to, duration)
        .SetTarget(sprite)
        .SetLink(*sprite);
}
}  // namespace

// Puts the set into the state the opening counts on, whatever was shown before, and only then
// starts the routine.
void StageManager::PrepareOpening() {
    for (SceneObject* t : tarais) t->SetActive(false);
    for (IDancer* d : dancers) d->Object().SetActive(false);
    uiStartMenu->SetActive(false);
    if (playfield) playfield->SetActive(false);
    uiScoreObject->SetActive(false);
    uiOpening->SetActive(true);
    audienceRenderer->SetColor({1, 1, 1, 0});
    globalLight->SetIntensity(1);
    grotlen->transform.SetPosition({-2.28f, 1.63f, 0});
    // She walks in: the stage set keeps her switched off behind her door.
    amaterasu->Object().SetActive(true);
    amaterasu->Object().transform.SetPosition({-3.56f, -1.69f, 0});
    // The negative x mirrors her picture for the walk in.
    amaterasu->Object().transform.SetLocalScale({-2, 2, 0});
    amaterasu->SetDrawingOrder(10);
    amaterasu->Play("walk_left");
    caveDarkLight->Owner().SetActive(true);
    Emit("opening");
    // The handle is kept so that SkipOpeing can stop the scene and IsOpeningRunning can report on
    // it.
    OpninegCoroutine = StartRoutine(Owner(), Opening());
}

bool StageManager::IsOpeningRunning() const {
    return OpninegCoroutine && OpninegCoroutine->IsRunning();
}

// Runs a nested routine under a handle of its own and polls it once a frame until it ends.
// SubCoroutine is set only for that time, which lets SkipOpeing stop the inner routine as well as
// the outer one.
Routine StageManager::MyStartCoroutine(Routine ienum) {
    RoutineHandle sub = StartRoutine(Owner(), std::move(ienum));
    SubCoroutine = sub;
    while (sub.IsRunning()) co_await NextFrame();
    SubCoroutine.reset();
}

Routine StageManager::Speak(float x, float y, const std::string& key, float duration) {
    Fukidashi& bubble = fukidashiManager->add(x, y, T(key), duration, "pomelu");
    co_await bubble.WaitForCompletion(0, true);
}

// Goes through MyStartCoroutine because UiMessage::Hide does not end a running Show: a skip has to
// stop the line itself.
Routine StageManager::Narrate(const std::string& key, float duration) {
    co_await MyStartCoroutine(uiMessage->Show(T(key), D(duration)));
}

// Plays the scene as one straight sequence and ends in InitTitle, the same exit SkipOpeing takes.
// OpeningTween holds the latest movement or light change, so that a skip can kill it.
Routine StageManager::Opening() {
    Transform& goddess = amaterasu->Object().transform;
    OpeningTween = TweenMove(goddess, {-0.1f, -1.05f, 0}, 2).SetEase(Ease::Linear);
    co_await WaitForCompletion(OpeningTween);
    AudioSource* cry = amaterasuCry;
    amaterasu->Play("cry");
    if (cry) cry->Play();
    co_await WaitForSeconds(1.2);
    if (cry) cry->Play();
    co_await WaitForSeconds(1);
    co_await Speak(kSpeechX, kSpeechY, "speak_op1", 2.6f);
    co_await WaitForSeconds(0.4);
    co_await Speak(kSpeechX, kSpeechY, "speak_op2", 2.8f);
    co_await WaitForSeconds(0.8);
    co_await Speak(kSpeechX, kSpeechY, "speak_op3", 3);
    amaterasu->Play("walk_back");
    OpeningTween = TweenMove(goddess, {-0.1f, 1.05f, 0}, 2).SetEase(Ease::Linear);
    // Dark first, so the fade to 1 below has something to rise from.
    caveDarkLight->SetIntensity(0);
    co_await WaitForSeconds(1.6);
    OpeningTween = LightIntensity(caveDarkLight, 1, 1);
    co_await WaitForSeconds(0.6);
    // The walk back takes 2 s and 1.6 + 0.6 = 2.2 s have passed since it began, so she has reached
    // its end before she vanishes.
    amaterasu->Object().SetActive(false);
    caveDarkLight->Owner().SetActive(false);
    // From the place PrepareOpening gave it, this is 2.03 to the right and 0.57 up.
    OpeningTween = TweenMove(grotlen->transform, {-0.25f, 2.2f, 0}, 1);
    co_await WaitForCompletion(OpeningTween);
    OpeningTween = LightIntensity(globalLight, 0.4f, 2);
    co_await WaitForCompletion(OpeningTween);
    co_await Narrate("explain_op1", 3);
    co_await WaitForSeconds(1);
    co_await Narrate("explain_op2", 1.8f);
    co_await Narrate("explain_op3", 2.1f);
    co_await WaitForSeconds(0.8);
    InitTitle();
}

// Stops the routines before clearing what they show; in the other order a routine could still put
// up a new bubble or start another tween. Both handles are optional, so either may be absent, for
// example when no narration is running.
void StageManager::SkipOpeing() {
    if (OpninegCoroutine) {
        OpninegCoroutine->Stop();
        OpninegCoroutine.reset();
    }
    if (SubCoroutine) {
        SubCoroutine->Stop();
        SubCoroutine.reset();
    }
    uiMessage->Hide();
    fukidashiManager->removeAll();
    if (OpeningTween.IsPlaying()) OpeningTween.Kill(false);
    Emit("opening skipped");
    InitTitle();
}

// The distance is how far the grotlen slides aside. The first line is spoken while zoomed in, the
// other two after the zoom out.
Routine StageManager::StageClear1() {
    co_await RunCaveScene({0.25f,
                           {"speak_after_stage1_1", "speak_after_stage1_2", "speak_after_stage1_3"},
                           {1.6f, 2.1f, 2.8f}});
}

// The same scene with the gap three times as wide: 0.75 against 0.25.
Routine StageManager::StageClear2() {
    co_await RunCaveScene({0.75f,
                           {"speak_after_stage2_1", "speak_after_stage2_2", "speak_after_stage2_3"},
                           {1.6f, 1.8f, 2.4f}});
}

// Shared by both cave scenes: the grotlen shakes, slides aside, she leans out for one line and
// goes back, and it closes again. Each step waits for the one before, so a change to one duration
// shifts everything after it.
Routine StageManager::RunCaveScene(const CaveScene& scene) {
    const CaveScene s = scene;  // the caller's temporary ends at its first wait
    SceneObject& goddess = amaterasu->Object();
    goddess.SetActive(true);
    goddess.transform.SetPosition({-0.7f, 0.84f, 0});
    // This tilt stays on her after the scene; Stage3Next sets it back to 0.
    goddess.transform.SetRotationZ(-20);
    amaterasu->Play("stop");
    co_await ZoomInGrotlen();
    co_await WaitForSeconds(0.8);
    // Two shakes of 0.6 s, each with a 1 s pause: about 3.2 s in all.
    for (int shake = 0; shake < 2; ++shake) {
        co_await WaitForCompletion(
            TweenShakePosition(grotlen->transform, 0.6f, 0.025f, 10, 90, false, true));
        co_await WaitForSeconds(1);
    }
    co_await WaitForCompletion(TweenMoveBy(grotlen->transform, {-s.d, 0, 0}, 1));
    co_await WaitForCompletion(TweenMoveX(goddess.transform, 0.2f, 0.3f));
    co_await WaitForSeconds(1);
    co_await Speak(kCaveSpeechX, kCaveSpeechY, s.lines[0], s.durations[0]);
    co_await WaitForCompletion(TweenMoveX(goddess.transform, -0.7f, 0.3f));
    co_await WaitForSeconds(0.5);
    // Undoes the relative move above by the same distance, so the grotlen ends where it began and
    // a later scene does not start from a shifted place.
    co_await WaitForCompletion(TweenMoveBy(grotlen->transform, {s.d, 0, 0}, 1));
    goddess.SetActive(false);
    co_await ZoomOutGrotlen();
    co_await Speak(kCaveSpeechX, kCaveSpeechY, s.lines[1], s.durations[1]);
    co_await Speak(kCaveSpeechX, kCaveSpeechY, s.lines[2], s.durations[2]);
}

// Size and height change together over 1 s with the same ease, so waiting for the height alone
// covers both. With no main camera it returns at once and the scene goes on without the zoom.
Routine StageManager::Zoom(float size, float y) {
    Camera* camera = Camera::Main();
    if (!camera) co_return;
    Tweens::To([camera] { return camera->OrthographicSize(); },
               [camera](float v) { camera->SetOrthographicSize(v); }, size, 1)
        .SetEase(Ease::OutSine)
        .SetLink(*camera);
    co_await WaitForCompletion(TweenMoveY(camera->GetTransform(), y, 1).SetEase(Ease::OutSine));
}

Routine StageManager::ZoomInGrotlen() {
    co_await Zoom(3, 2);
}

// The targets are fixed values, not the view saved before ZoomInGrotlen.
Routine StageManager::ZoomOutGrotlen() {
    co_await Zoom(5, 0);
}

// Each light fades for 1 s and its object is switched off at the end. Normally it stops at 0.5, so
// the rest of the light goes out in one step.
void StageManager::OffNormalLights() {
    for (Light2D* light : normalLights) {
        if (!light) continue;
        // Held weakly because the callback runs a second later, when the object may be gone.
        WeakRef<SceneObject> object(light->Owner());
        // Reduced flashing: down to dark, so switching the light off changes nothing on screen.
        const float to = GameSettings::Current().reduceFlashing ? 0.0f : 0.5f;
        LightIntensity(light, to, 1).OnComplete([object] {
            if (object) object->SetActive(false);
        });
    }
}

void StageManager::OnDiscoLights() {
    for (SpriteRenderer* flash : flashLights) {
        if (!flash) continue;
        // Alpha goes to 0 before the object is activated below, so it cannot appear at its old
        // alpha before the fade.
        flash->SetColor(flash->GetColor().WithAlpha(0));
        SpriteFade(flash, 1, 1);
        flash->Owner().SetActive(true);
    }
    for (IDiscoLights* disco : discoLights)
        if (disco) disco->ShowLights();
}

// Times the stage-3 light change against the song and sets the score check for later. The fades
// are not waited for: they run for 1 s inside the 1.5 s wait.
Routine StageManager::Stage3Opening() {
    co_await WaitForSeconds(3);
    OffNormalLights();
    LightIntensity(globalLight, 0.55f, 1);
    Light2D* global = globalLight;
    Tweens::To([global] { return global->GetColor(); }, [global](Color c) { global->SetColor(c); },
               Color{1, 0.75f, 1, 1}, 1)
        .SetLink(*global);
    co_await WaitForSeconds(1.5);
    // The check belongs to this attempt: after a game over, a continue or a return to the title
    // it would judge a song that is not the one it was set for.
    WeakRef<StageManager> self(this);
    const uint64_t attempt = attempts_;
    // Set 3 + 1.5 = 4.5 s into this routine, the check fires at about 4.5 + 60.5 = 65 s.
    Tweens::DelayedCall(
        kStage3CheckSeconds,
        [self, attempt] {
            if (self && self->attempts_ == attempt && self->stageRunning_)
                StartRoutine(self->Owner(), self->Stage3Next());
        },
        true);
    OnDiscoLights();
    co_await WaitForSeconds(14.6);
    // The audience starts moving again about 4.5 + 14.6 = 19.1 s after the routine began.
    audienceBeat->Resume();
}

// Judges the score in mid-song. Only a score below the target stops the song; one equal to it
// passes and brings her dance on.
Routine StageManager::Stage3Next() {
    if (Score() < Need()) {
        Emit("stage 3 check score " + std::to_string(Score()) + " below " + std::to_string(Need()));
        songManager->Stop();
        co_await NextFrame();
        co_return;
    }
    Emit("stage 3 check score " + std::to_string(Score()) + " passed");
    SceneObject& goddess = amaterasu->Object();
    goddess.SetActive(true);
    goddess.transform.SetPosition({-0.11f, 0.83f, 0});
    goddess.transform.SetRotationZ(0);
    amaterasu->Play("dance");
    co_await ZoomInGrotlen();
    co_await WaitForSeconds(0.5);
    shiningGrotlen->Owner().SetActive(true);
    // Not waited for: its 2.5 s end within the 0.8 + 0.2 + 1 + 1.4 = 3.4 s of waits below, before
    // the view zooms out.
    TweenMove(grotlen->transform, {-2.82f, 1.17f, 0}, 2.5f);
    SpriteFade(shiningGrotlen, 1,
               GameSettings::Current().reduceFlashing ? kSoftBurstSeconds : 0.1f);
    // Both lights are needed here; with fewer than two in the list neither is faded.
    if (grotlenLights.size() >= 2) {
        SpriteFade(grotlenLights[0], 1, 1);
        SpriteFade(grotlenLights[1], 0.8f, 1);
    }
    co_await WaitForSeconds(0.8);
    TweenMoveY(goddess.transform, 0.4f, 0.8f);
    co_await WaitForSeconds(0.2);
    for (IStageAnimation* anime : grotlenLightAnimes) anime->EnableAndPlay();
    co_await WaitForSeconds(1);
    if (amaterasuBeat) amaterasuBeat->Resume();
    co_await WaitForSeconds(1.4);
    co_await ZoomOutGrotlen();
    co_await NextFrame();
}
