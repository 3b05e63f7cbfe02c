/*
 * Plays a speaker's babble as a routine that walks a fixed pattern of ones and twos, sounding one
 * of two sources at each step and then pausing. Play starts that routine on the caller and records
 * it, with the caller, in one process-wide slot. Stop has no other handle on a voice than this
 * slot.
 */
#include "game/speech/SpeakSoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/task/Waits.h"

namespace {
struct Slot {
    std::optional<engine::RoutineHandle> currentVoice;
    engine::WeakRef<engine::SceneObject> lastCaller;
};
Slot& S() {
    static Slot slot;
    return slot;
}
}  // namespace

const std::array<int, 17> SpeakSoundPlayer::testData = {1, 2, 1, 2, 1, 1, 2, 1, 1,
                                                        1, 2, 1, 2, 1, 1, 1, 2};

const std::map<std::string, std::pair<float, float>>& SpeakSoundPlayer::WAIT_TIMES() {
    // Voice looks up "pomelu" with at(), which throws on a missing key, so that row has to stay.
    static const std::map<std::string, std::pair<float, float>> table = {
        {"pomelu", {0.25f, 0.32f}}, {"hige", {0.425f, 0.4f}},  {"kurage", {0.3f, 0.32f}},
        {"mora", {0.23f, 0.29f}},   {"obake", {0.34f, 0.32f}}, {"oni", {0.3f, 0.32f}},
    };
    return table;
}

void SpeakSoundPlayer::Play(engine::SceneObject& caller, engine::AudioSource* a1,
                            engine::AudioSource* a2) {
    S().currentVoice = engine::StartRoutine(caller, Voice(a1, a2));
    S().lastCaller = engine::WeakRef<engine::SceneObject>(caller);
}

void SpeakSoundPlayer::Stop() {
    // A voice ends with its caller, so once the caller is gone there is nothing left to stop.
    if (!S().currentVoice || !S().lastCaller) return;
    S().currentVoice->Stop();
}

std::string SpeakSoundPlayer::getSoundName(const std::string& chara_name, int num) {
    // This key alone stays out of the file name: "pomelu" with 2 gives "speak2", "oni" with 2
    // gives "speak_oni2".
    if (chara_name == "pomelu") return "speak" + std::to_string(num);
    return "speak_" + chara_name + std::to_string(num);
}

bool SpeakSoundPlayer::HasCurrentVoice() {
    return S().currentVoice.has_value();
}

void SpeakSoundPlayer::ResetForTests() {
    S() = Slot{};
}

engine::Routine SpeakSoundPlayer::Voice(engine::AudioSource* a1, engine::AudioSource* a2) {
    // Every character babbles with the first row's rhythm; the sounds are the bubble's own.
    const auto& pauses = WAIT_TIMES().at("pomelu");
    // Held weakly because a source may be destroyed during a pause. That step is then silent but
    // still waits, so the rhythm holds.
    engine::WeakRef<engine::AudioSource> first(a1), second(a2);
    for (size_t i = 0; i < testData.size(); ++i) {
        const bool one = testData[i] == 1;
        engine::AudioSource* source = one ? first.Get() : second.Get();
        if (source && source->Clip()) source->PlayOneShot(source->Clip());
        engine::Log::Debug("char " + std::to_string(i));
        // Eleven ones at 0.25 s and six twos at 0.32 s make a full pattern last about 4.67 s.
        co_await engine::WaitForSeconds(one ? pauses.first : pauses.second);
    }
    // Whichever voice is current now: the slot only ever holds the latest one.
    S().currentVoice.reset();
}
