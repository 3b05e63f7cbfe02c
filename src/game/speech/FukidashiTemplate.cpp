/*
 * Puts a speech bubble together under the given parent: a sliced background, a tail, a label with
 * its typewriter and tweener, and two voice sources. Build wires the parts into the Fukidashi
 * component, which reaches them through its pointers; the message comes later, and with it the
 * real width.
 */
#include "game/speech/FukidashiTemplate.h"
#include "game/speech/GeneratedSounds.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/CharacterTweener.h"
#include "engine/text/Typewriter.h"
#include "engine/text/WorldLabel.h"
#include "game/speech/Fukidashi.h"
#include "rhythm/RhythmSettings.h"

using namespace engine;

std::string FukidashiTemplate::VoicePath(int number) {
    return GeneratedSounds::Path("speak" + std::to_string(number) + ".wav");
}

Fukidashi& FukidashiTemplate::Build(SceneObject& parent) {
    auto& root = SceneObject::Create("Fukidashi", &parent);
    auto& bubble = root.AddComponent<Fukidashi>();

    auto& bgObject = SceneObject::Create("bg", &root);
    Sprite bgSprite = Sprite::FromFile("stage/bubble.svg", 100);
    // The border keeps the rounded ends unstretched when Refresh widens the bubble.
    bgSprite.border = {32, 32, 32, 32};
    auto& bg = bgObject.AddComponent<SpriteRenderer>(bgSprite);
    bg.SetDrawMode(SpriteDrawMode::Sliced);
    // The width of 2 only holds until the first message; Refresh then sets it from the text and
    // keeps this height.
    bg.SetSlicedSize({2, kHeight});
    bg.SetSortingOrder(kSortingOrder);
    bubble.bg = &bg;

    auto& tail = SceneObject::Create("tail", &root);
    tail.transform.SetLocalPosition({-0.3f, -kHeight / 2 - 0.12f, 0});
    auto& tailSprite = tail.AddComponent<SpriteRenderer>(Sprite::FromFile("stage/tail.svg", 200));
    // Orders rise from background to tail to text, so the text is drawn on top.
    tailSprite.SetSortingOrder(kSortingOrder + 1);
    bubble.tail = &tail;

    auto& textObject = SceneObject::Create("text", &root);
    // Half the Traditional Chinese lift below the middle, so every language sits inside the bubble.
    textObject.transform.SetLocalPosition({0, -Fukidashi::kTraditionalChineseLift / 2, 0});
    auto& label = textObject.AddComponent<WorldLabel>();
    label.SetFontSize(kFontSize);
    label.SetSize(2, kHeight);
    label.SetColor({0.16f, 0.1f, 0.24f, 1});
    label.SetHorizontalAlignment(HorizontalAlignment::Center);
    label.SetVerticalAlignment(VerticalAlignment::Middle);
    label.SetSortingOrder(kSortingOrder + 2);
    // Both sit on the label's object, because Fukidashi looks them up there with GetComponent.
    textObject.AddComponent<Typewriter>();
    textObject.AddComponent<CharacterTweener>();
    bubble.text = &label;

    // Short sounds of a few kilobytes: read at once, and decoded only once for every bubble.
    auto& voice1 = root.AddComponent<AudioSource>();
    voice1.SetClip(AudioClips::Load(VoicePath(1)));
    // Read once while building: an effects volume of 0.5 gives 0.35, and a bubble built later
    // reads it afresh.
    voice1.SetVolume(0.7f * rhythm::RhythmSettings::effectsVolume);
    auto& voice2 = root.AddComponent<AudioSource>();
    voice2.SetClip(AudioClips::Load(VoicePath(2)));
    voice2.SetVolume(0.7f * rhythm::RhythmSettings::effectsVolume);
    bubble.audio1 = &voice1;
    bubble.audio2 = &voice2;
    return bubble;
}
