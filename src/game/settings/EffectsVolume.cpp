/*
 * Gives the sources the effects volume in force at start and again on each change of the settings,
 * and stops listening when the component is destroyed.
 */
#include "game/settings/EffectsVolume.h"

#include "engine/audio/AudioSource.h"
#include "game/settings/GameSettings.h"

void EffectsVolume::Start() {
    Apply();
    engine::WeakRef<EffectsVolume> self(this);
    listener_ = GameSettings::Changed().AddListener([self] {
        if (self) self->Apply();
    });
}

void EffectsVolume::OnDestroy() {
    GameSettings::Changed().RemoveListener(listener_);
}

void EffectsVolume::Apply() {
    for (engine::AudioSource* source : sources)
        if (source) source->SetVolume(GameSettings::Current().effectsVolume);
}
