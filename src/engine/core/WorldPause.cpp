/*
 * Records a pause request in Time and passes it on to the audio mixer, only when the request
 * changes.
 */
#include "engine/core/WorldPause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace engine {

void WorldPause::Set(bool paused) {
    if (paused == Time::WorldPauseAsked()) return;
    Time::SetWorldPaused(paused);
    AudioSystem::GetMixer().SetPaused(paused);
}

bool WorldPause::IsPaused() {
    return Time::WorldPauseAsked();
}

}  // namespace engine
