/*
 * Builds the stage as a tree of scene objects and records pointers to its parts in a StageSet.
 * Small helpers each add one kind of thing, such as a sprite, a clip or a light, and the builders
 * call them to fill one area of the stage each, taking most places and draw orders from the
 * stageart table. The pulse sources have to be built first, because the goddess, the dancers and
 * the crowd are given pointers to them. The handles own nothing, so they are good only as long as
 * the objects they point to.
 */
#include "game/cast/StageSet.h"

#include <string>

#include "engine/clip/ClipPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cast/Actor.h"
#include "game/cast/ActorManager.h"
#include "game/cast/Audience.h"
#include "game/cast/BallMover.h"
#include "game/cast/BeatManager.h"
#include "game/cast/BeatSelf.h"
#include "game/cast/Dancer.h"
#include "game/cast/DiscoLights.h"
#include "game/cast/DiscoLights2.h"
#include "game/cast/ExtClipController.h"
#include "game/cast/FlashLight.h"
#include "game/cast/FlashLight2.h"
#include "game/cast/RotateLoop.h"
#include "game/cast/StageArt.h"

using engine::SceneObject;
using engine::Vector3;

namespace {
// Everything of the set draws below the playfield and the UI.
constexpr const char* kLayer = "Background";

// The position is relative to the parent. Places from the table work as world places because the
// grouping objects above them are left at the default position; under a moved parent they add up,
// as with the sparkle at y -1.3 in a group at y 5.0, which ends up at 3.7.
SceneObject& Child(SceneObject& parent, const char* name, Vector3 position = {}) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.transform.SetLocalPosition(position);
    return o;
}

engine::SpriteRenderer& AddSprite(SceneObject& o, const char* path, int order,
                                  float pixelsPerUnit = stageart::kStagePixelsPerUnit) {
    auto& r = o.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromFile(path, pixelsPerUnit));
    r.SetSortingLayerName(kLayer);
    r.SetSortingOrder(order);
    return r;
}

engine::SpriteRenderer& AddPicture(SceneObject& parent, const char* name,
                                   const stageart::Picture& picture) {
    return AddSprite(Child(parent, name, picture.place), picture.path, picture.order);
}

// The player is returned even when the clip fails to load, so callers can store the reference
// without a check. In that case, or when no sequence is named, no sequence is started here.
engine::ClipPlayer& AddClip(SceneObject& o, const char* clipName, int order,
                            const char* sequence = nullptr) {
    auto& clip = o.AddComponent<engine::ClipPlayer>();
    clip.sortingLayer = kLayer;
    clip.sortingOrder = order;
    if (clip.Load(clipName) && sequence) ExtClipController::PlayWithAutoLoop(clip, sequence);
    return clip;
}

BeatManager& AddBeat(SceneObject& parent, const char* name, float bpm) {
    auto& beat = Child(parent, name).AddComponent<BeatManager>();
    beat.bpm = bpm;
    return beat;
}

// The same scale goes to the follower and to the object, so the object already has its base size
// before any pulse. Change both together, or the size would jump once the follower applies its
// own.
BeatSelf& AddBeatSelf(SceneObject& o, BeatManager* normal, BeatManager* high, Vector3 origin) {
    auto& beat = o.AddComponent<BeatSelf>();
    beat.beatManager = normal;
    beat.highSpeedManager = high;
    beat.originScale = origin;
    o.transform.SetLocalScale(origin);
    return beat;
}

engine::Light2D& AddLight(SceneObject& o, engine::LightType type, engine::Color color,
                          float intensity) {
    auto& light = o.AddComponent<engine::Light2D>(type);
    light.SetColor(color);
    light.SetIntensity(intensity);
    return light;
}

// Fills the four sources that later builders hand to the followers. The fast ones are multiples of
// the set's tempo: at 124 BPM the dancers' runs at 620 and the crowd's at 248.
void BuildBeats(SceneObject& root, StageSet& set) {
    SceneObject& beats = Child(root, "Beats");
    set.beatManager = &AddBeat(beats, "Dancers Beat", kStageSetBpm);
    set.highSpeedBeatManager = &AddBeat(beats, "Dancers High Beat", kStageSetBpm * 5);
    set.audienceBeatManager = &AddBeat(beats, "Audience Beat", kStageSetBpm);
    set.audienceHighBeatManager = &AddBeat(beats, "Audience High Beat", kStageSetBpm * 2);
}

void BuildCave(SceneObject& root, StageSet& set) {
    AddPicture(root, "Backdrop", stageart::kBackdrop);
    set.shiningGrotlen = &AddPicture(root, "Shining Grotlen", stageart::kGlow);
    // The glow is hidden twice, by zero alpha and by its inactive object, so showing it takes both
    // activation and a fade. Activating it alone shows nothing, which lets a fade start without a
    // jump.
    set.shiningGrotlen->SetColor(engine::Color::White().WithAlpha(0));
    set.shiningGrotlen->Owner().SetActive(false);
    for (int i = 0; i < 2; ++i) {
        SceneObject& shaft =
            Child(root, i == 0 ? "Grotlen Light 1" : "Grotlen Light 2", stageart::kShaftPlaces[i]);
        shaft.transform.SetLocalRotationZ(stageart::kShaftRotations[i]);
        // The shaft's picture is its clip's part: the stage fades it in, the clip then animates it.
        auto& anime = AddClip(shaft, stageart::kShaftClips[i], stageart::kShaftOrder + i);
        anime.SetEnabled(false);
        set.grotlenLightAnimes.push_back(&anime);
        // A clip without this part gives null here. The replacement renderer keeps grotlenLights
        // free of nulls and matched by index with grotlenLightAnimes.
        engine::SpriteRenderer* sprite = anime.PartRenderer("shaft");
        if (!sprite) sprite = &shaft.AddComponent<engine::SpriteRenderer>();  // the clip is missing
        sprite->SetColor(engine::Color::White().WithAlpha(0));
        set.grotlenLights.push_back(sprite);
    }
    SceneObject& goddess = Child(root, "Amaterasu", stageart::kGoddessPlace);
    set.amaterasu = &AddClip(goddess, stageart::kGoddessClip, stageart::kGoddessOrder, "stop");
    set.amaterasuBeat =
        &AddBeatSelf(goddess, set.beatManager, set.highSpeedBeatManager, kGoddessScale);
    // Unlike the dancers, the goddess starts with her follower paused as well as her object
    // inactive; activating the object and resuming the pulse are separate steps.
    set.amaterasuBeat->Pause();
    goddess.SetActive(false);
    // The door has draw order 2 and the goddess 1, so while it is shown it covers her; the
    // platform, at 3, is in front of both.
    set.grotlen = &AddPicture(root, "Grotlen", stageart::kDoor).Owner();
}

void BuildTroupe(SceneObject& root, StageSet& set) {
    SceneObject& stage = Child(root, "Stage");
    AddPicture(stage, "Platform", stageart::kStage);
    // The list takes more than tubs: the four table props and then the two bonfires go in, six
    // objects in all, so code that walks it switches them together.
    for (const auto& prop : stageart::kProps)
        set.tarais.push_back(&AddPicture(stage, "Tarai", prop).Owner());
    for (const auto& place : stageart::kBonfirePlaces) {
        SceneObject& fire = Child(stage, "Bonfire", place);
        fire.transform.SetLocalScale(stageart::kBonfireScale);
        AddClip(fire, stageart::kBonfireClip, stageart::kBonfireOrder, "burn");
        set.tarais.push_back(&fire);
    }
    for (int i = 0; i < 4; ++i) {
        std::string name = "Dancer " + std::to_string(i + 1);
        SceneObject& o = Child(stage, name.c_str(), stageart::kDancerPlaces[i]);
        // Each dancer gets an order of its own, 10 to 13 from left to right, so overlapping
        // dancers keep a fixed front and back.
        auto& clip = AddClip(o, stageart::kDancerClips[i], stageart::kDancerOrder + i, "stop");
        clip.loopMode = engine::ClipLoopMode::Loop;
        auto& beat =
            AddBeatSelf(o, set.beatManager, set.highSpeedBeatManager, stageart::kDancerScale);
        auto& dancer = o.AddComponent<Dancer>();
        dancer.swfController = &clip;
        dancer.beatSelf = &beat;
        dancer.longTapPose = stageart::kDancerLongPoses[i];
        // The three lists grow together, once per dancer, so one index finds the same dancer's
        // component, clip and follower.
        set.dancers.push_back(&dancer);
        set.dancerClips.push_back(&clip);
        set.dancersBeat.push_back(&beat);
    }
    set.audienceRenderer = &AddPicture(root, "Audience", stageart::kCrowd);
    // This is a local copy, so the new pivot counts only once the sprite is set back on the
    // renderer. With the pivot on the bottom edge and the object at y -5, scaling leaves the
    // crowd's feet on the edge of the view.
    engine::Sprite crowdSprite = set.audienceRenderer->GetSprite();
    crowdSprite.pivot = stageart::kCrowdPivot;
    set.audienceRenderer->SetSprite(crowdSprite);
    SceneObject& crowd = set.audienceRenderer->Owner();
    set.audienceBeat =
        &AddBeatSelf(crowd, set.audienceBeatManager, set.audienceHighBeatManager, Vector3::One());
    set.audience = &crowd.AddComponent<Audience>();
}

// Creates the actors in table order, which is also rising order of needed score, from 3000 to
// 31000. Their draw orders run from 20 to 25, which leaves them behind the mirror ball at 30; a
// table of more than ten actors would reach it.
void BuildActors(SceneObject& root, StageSet& set) {
    SceneObject& actors = Child(root, "Actors");
    set.actorManager = &actors.AddComponent<ActorManager>();
    for (size_t i = 0; i < std::size(stageart::kActors); ++i) {
        const auto& a = stageart::kActors[i];
        SceneObject& o = Child(actors, a.clip, a.place);
        AddClip(o, a.clip, stageart::kActorOrder + static_cast<int>(i), a.sequence);
        o.transform.SetLocalScale({a.scale, a.scale, 1});
        auto& actor = o.AddComponent<Actor>();
        actor.needScore = a.needScore;
        set.actorManager->actors.push_back(&actor);
    }
    SceneObject& group = Child(root, "Mirror Ball Generator", stageart::kMirrorBallPlace);
    SceneObject& ball = Child(group, "Mirror Ball");
    ball.transform.SetLocalScale(stageart::kMirrorBallScale);
    AddClip(ball, stageart::kMirrorBallClip, stageart::kMirrorBallOrder, "spin");
    // Sparkles of the ball turning slowly around it.
    SceneObject& sparkle = Child(group, "Mirror Ball Sparkle", {0, -1.3f, 0});
    sparkle.transform.SetLocalScale({0.5f, 0.5f, 1});
    AddSprite(sparkle, stageart::kFlashSprite, stageart::kMirrorBallOrder + 1, 100)
        .SetColor({1, 1, 1, 0.7f});
    sparkle.AddComponent<RotateLoop>().duration = 3;
    // Both handles take the group and not the ball, so switching it covers the ball and its
    // sparkle together.
    set.mirrorBallGenerator = &group;
    set.actorManager->mirrorBallGenerator = &group;

    set.decoration = &AddPicture(root, "Decoration", stageart::kDecoration).Owner();
    set.decoration->AddComponent<BallMover>();
}

// Sets up ordinary and disco lighting side by side. The cave light and the disco parts get their
// full settings here and are then switched off at their objects, so activating an object is enough
// to bring back its configured light.
void BuildLights(SceneObject& root, StageSet& set) {
    SceneObject& lights = Child(root, "Lights");
    set.globalLight = &AddLight(Child(lights, "Global Light"), engine::LightType::Global,
                                engine::Color::White(), 0.4f);
    for (size_t i = 0; i < std::size(stageart::kStageLightPlaces); ++i) {
        SceneObject& o = Child(lights, "Stage Light", stageart::kStageLightPlaces[i]);
        o.transform.SetLocalRotationZ(stageart::kStageLightRotations[i]);
        auto& light = AddLight(o, engine::LightType::Spot, stageart::kStageLightColor, 1);
        light.SetRadius(13);
        light.SetInnerRadius(4);
        light.SetInnerAngle(40);
        light.SetOuterAngle(80);
        set.normalLights.push_back(&light);
    }
    SceneObject& caveLight = Child(lights, "Cave Dark Light", stageart::kCaveMouth);
    set.caveDarkLight = &AddLight(caveLight, engine::LightType::Point, {0.55f, 0.6f, 1, 1}, 0.8f);
    set.caveDarkLight->SetRadius(3.5f);
    caveLight.SetActive(false);

    SceneObject& disco = Child(lights, "Disco");
    for (size_t i = 0; i < std::size(stageart::kDiscoSpritePlaces); ++i) {
        SceneObject& o = Child(disco, "Disco Light", stageart::kDiscoSpritePlaces[i]);
        AddSprite(o, stageart::kDiscoSprite, stageart::kDiscoOrder, stageart::kDiscoPixelsPerUnit);
        auto& d = o.AddComponent<DiscoLights2>();
        d.duration = 6;
        // The two lights get opposite signs, 360 for the left one and -360 for the right, so they
        // mirror each other.
        d.degree = i % 2 ? -360.0f : 360.0f;
        set.discoLights.push_back(&d);
        o.SetActive(false);
    }
    SceneObject& beams = Child(disco, "Disco Beams", stageart::kBeamsPlace);
    set.discoBeams = &beams.AddComponent<DiscoLights>();
    set.discoBeams->duration = 5;
    set.discoBeams->startAngle = 100;  // the beams sweep the lower half, over the stage
    set.discoBeams->endAngle = 260;
    for (int i = 0; i < 6; ++i) {
        SceneObject& b = Child(beams, "Beam");
        // Six beams 60 degrees apart fill the circle, from 0 to 300. The three colours repeat, so
        // beams 0 and 3, which point opposite ways, share one.
        b.transform.SetLocalRotationZ(60.0f * static_cast<float>(i));
        auto& beam = AddLight(b, engine::LightType::Spot,
                              stageart::kBeamColors[i % std::size(stageart::kBeamColors)], 1.2f);
        beam.SetRadius(11);
        beam.SetInnerAngle(6);
        beam.SetOuterAngle(14);
        set.discoBeams->lights.push_back(&beam);
    }
    // Only the parent is switched off; the six beams stay active beneath it and come back with it.
    beams.SetActive(false);
    for (int i = 0; i < 4; ++i) {
        SceneObject& f = Child(disco, "Flash Light");
        AddSprite(f, stageart::kFlashSprite, stageart::kFlashOrder, 100);
        f.AddComponent<FlashLight2>();
        // The handle kept is the sprite renderer, not the flasher, so the object to switch on is
        // reached through the renderer's owner.
        set.flashLights.push_back(f.GetComponent<engine::SpriteRenderer>());
        f.SetActive(false);
    }
    for (int i = 0; i < 2; ++i) {
        SceneObject& f = Child(disco, "Flash Light 2D");
        auto& light = AddLight(f, engine::LightType::Point, engine::Color::White(), 1.5f);
        light.SetRadius(2.5f);
        set.flashLights2D.push_back(&f.AddComponent<FlashLight>());
        f.SetActive(false);
    }
}
}  // namespace

// The camera is a separate scene object, not a child of the root, so switching the root off leaves
// the view running. The order of the builders matters only for the beats, which must come before
// the cave and the troupe.
StageSet BuildStageSet(engine::Scene& scene) {
    StageSet set;
    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    set.camera = &cameraObject.AddComponent<engine::Camera>();
    set.camera->SetBackgroundColor(stageart::kSky);
    set.root = &scene.CreateObject("Stage Set");
    BuildBeats(*set.root, set);
    BuildCave(*set.root, set);
    BuildTroupe(*set.root, set);
    BuildActors(*set.root, set);
    BuildLights(*set.root, set);
    return set;
}
