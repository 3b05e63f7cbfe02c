/*
 * Wraps the cast's components in small adapters so that the stage flow can drive them through its
 * own interfaces. Connect creates each adapter through Keep, which stores it in this component and
 * returns a plain pointer for the flow's fields. The adapters own nothing and forward their calls
 * to components of the stage set. The flow's pointers are therefore good only while this component
 * lives, and the adapters work only while the cast does.
 */
#include "game/stage/CastAdapters.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/clip/ClipPlayer.h"
#include "engine/core/SceneObject.h"
#include "game/cast/ActorManager.h"
#include "game/cast/BeatManager.h"
#include "game/cast/BeatSelf.h"
#include "game/cast/Dancer.h"
#include "game/cast/DiscoLights.h"
#include "game/cast/DiscoLights2.h"
#include "game/cast/ExtClipController.h"
#include "game/cast/FlashLight.h"
#include "game/stage/StageManager.h"

namespace {

struct Beat : IBeatSource {
    explicit Beat(BeatManager* m) : manager(m) {}
    void ChangeBpm(float bpm) override { manager->ChangeBpm(bpm); }
    BeatManager* manager;
};

struct Follower : IBeatFollower {
    explicit Follower(BeatSelf* b) : beat(b) {}
    void Pause() override { beat->Pause(); }
    void Resume() override { beat->Resume(); }
    void HighSpeed() override { beat->HighSpeed(); }
    void NormalSpeed() override { beat->NormalSpeed(); }
    bool IsPaused() const override { return beat->isPaused; }
    BeatSelf* beat;
};

// Play goes through the auto-loop helper, while StopOn jumps to frame 0 of the sequence and holds
// it there.
struct Clip : IClipActor {
    explicit Clip(engine::ClipPlayer* c) : clip(c) {}
    engine::SceneObject& Object() override { return clip->Owner(); }
    void Play(const std::string& sequence) override {
        ExtClipController::PlayWithAutoLoop(*clip, sequence);
    }
    void StopOn(const std::string& sequence) override { clip->GotoAndStop(sequence, 0); }
    void SetDrawingOrder(int order) override { clip->SetSortingOrder(order); }
    std::string CurrentSequence() const override { return clip->CurrentSequence(); }
    engine::ClipPlayer* clip;
};

// Joins two components of one performer: the reactions to notes go to the dancer, but sequences go
// straight to the clip player. Both pointers must belong to the same performer, or Object and Play
// would act on different ones.
struct Troupe : IDancer {
    Troupe(Dancer* d, engine::ClipPlayer* c) : dancer(d), clip(c) {}
    engine::SceneObject& Object() override { return dancer->Owner(); }
    void Play(const std::string& sequence) override {
        ExtClipController::PlayWithAutoLoop(*clip, sequence);
    }
    void ActionSuccess() override { dancer->ActionSuccess(); }
    void ActionFail() override { dancer->ActionFail(); }
    void ActionLongStart() override { dancer->ActionLongStart(); }
    Dancer* dancer;
    engine::ClipPlayer* clip;
};

struct Actors : IActorRegistry {
    explicit Actors(ActorManager* m) : manager(m) {}
    void HideAll() override { manager->HideAll(); }
    void OnChangeScore(const std::string& scoreText) override { manager->OnChangeScore(scoreText); }
    ActorManager* manager;
};

// A turning light sprite, the turning beams, or a flashing light: shown with the disco.
template <class T>
struct Disco : IDiscoLights {
    explicit Disco(T* l) : light(l) {}
    engine::SceneObject& Object() override { return light->Owner(); }
    void ShowLights() override {
        // Decided at compile time for each light type: one that has its own ShowLights gets that
        // call, and one without it is shown by activating its object.
        if constexpr (requires { light->ShowLights(); })
            light->ShowLights();
        else
            light->Owner().SetActive(true);
    }
    T* light;
};

struct Shine : IStageAnimation {
    explicit Shine(engine::ClipPlayer* c) : clip(c) {}
    // The sequence name is fixed here, so a clip player given to this adapter is expected to have
    // one called "shine".
    void EnableAndPlay() override {
        clip->SetEnabled(true);
        clip->Play("shine");
    }
    engine::ClipPlayer* clip;
};

}  // namespace

// Call this once per StageManager: dancers, their beats, the cave light animations and the disco
// lights are appended, so a second call would list them twice. The adapters point at the
// components, not at `set`, which may be a local of the caller.
void CastAdapters::Connect(const StageSet& set, StageManager& m) {
    m.beatManager = Keep<Beat>(set.beatManager);
    m.highSpeedBeatManager = Keep<Beat>(set.highSpeedBeatManager);
    m.audienceBeatManager = Keep<Beat>(set.audienceBeatManager);
    m.audienceHighBeatManager = Keep<Beat>(set.audienceHighBeatManager);
    m.amaterasu = Keep<Clip>(set.amaterasu);
    m.amaterasuBeat = Keep<Follower>(set.amaterasuBeat);
    engine::SceneObject& goddess = set.amaterasu->Owner();
    m.amaterasuCry = goddess.GetComponent<engine::AudioSource>();
    // The field must not stay null, because MainScene later lists this source among those whose
    // volume the effects setting controls.
    if (!m.amaterasuCry) m.amaterasuCry = &goddess.AddComponent<engine::AudioSource>();
    // The three lists run in parallel: index i is the same performer in each. dancerClips and
    // dancersBeat must be at least as long as dancers, since only the length of dancers is
    // checked.
    for (size_t i = 0; i < set.dancers.size(); ++i) {
        m.dancers.push_back(Keep<Troupe>(set.dancers[i], set.dancerClips[i]));
        m.dancersBeat.push_back(Keep<Follower>(set.dancersBeat[i]));
    }
    m.audienceBeat = Keep<Follower>(set.audienceBeat);
    m.audienceRenderer = set.audienceRenderer;
    m.tarais = set.tarais;
    m.actorManager = Keep<Actors>(set.actorManager);
    m.grotlen = set.grotlen;
    m.shiningGrotlen = set.shiningGrotlen;
    m.grotlenLights = set.grotlenLights;
    for (engine::ClipPlayer* anime : set.grotlenLightAnimes)
        m.grotlenLightAnimes.push_back(Keep<Shine>(anime));
    m.globalLight = set.globalLight;
    m.normalLights = set.normalLights;
    m.caveDarkLight = set.caveDarkLight;
    m.flashLights = set.flashLights;
    // Three unrelated light types end up in one list, so the flow can show them all with the same
    // call.
    for (DiscoLights2* d : set.discoLights) m.discoLights.push_back(Keep<Disco<DiscoLights2>>(d));
    // A set may come without beams. An adapter around null would dereference it on first use, so
    // none is made.
    if (set.discoBeams) m.discoLights.push_back(Keep<Disco<DiscoLights>>(set.discoBeams));
    for (FlashLight* f : set.flashLights2D) m.discoLights.push_back(Keep<Disco<FlashLight>>(f));
}
