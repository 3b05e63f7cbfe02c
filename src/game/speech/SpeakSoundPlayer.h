#pragma once
// The babble of a speaking character: while a speech bubble types, a fixed pattern of its two
// short voice sounds plays with fixed pauses. One global slot remembers the voice started last,
// which Stop ends; an older voice plays on to the end of its pattern. Main thread only.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/task/Routine.h"

namespace engine {
class AudioSource;
}

class SpeakSoundPlayer {
public:
    // The pattern: 1 plays the first sound, 2 the second.
    static const std::array<int, 17> testData;
    // Per character key: the pause after the first and after the second sound, in seconds.
    static const std::map<std::string, std::pair<float, float>>& WAIT_TIMES();

    // Starts a voice over `a1` and `a2` on `caller` (it ends with that object) and makes it the
    // current voice. The voice started before it is not stopped.
    static void Play(engine::SceneObject& caller, engine::AudioSource* a1, engine::AudioSource* a2);
    // Stops the current voice; the slot stays set. Nothing happens before any Play.
    static void Stop();
    // "speak" + num for "pomelu", else "speak_" + chara_name + num.
    static std::string getSoundName(const std::string& chara_name, int num);

    // Whether a voice is in the slot (tests).
    static bool HasCurrentVoice();
    // Empties the slot (a new host in tests).
    static void ResetForTests();

private:
    static engine::Routine Voice(engine::AudioSource* a1, engine::AudioSource* a2);
};
