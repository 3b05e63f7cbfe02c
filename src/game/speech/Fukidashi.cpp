/*
 * Shows a message in a bubble and runs down its life. Each new message, whether given through
 * setText or written straight to `message`, ends in Refresh, which plays the voice, hands the text
 * to the typewriter and fits the background. Update counts the life down and raises lifeOverEvent
 * once; WaitForCompletion lets a sequence wait for that moment.
 */
#include "game/speech/Fukidashi.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Waits.h"
#include "engine/text/CharacterTweener.h"
#include "engine/text/Typewriter.h"
#include "engine/text/WorldLabel.h"
#include "game/speech/SpeakSoundPlayer.h"
#include "game/startup/LangManager.h"

using namespace engine;

void Fukidashi::setText(const std::string& msg) {
    message = msg;
    Refresh(message);
}

void Fukidashi::setLife(float duration) {
    life = duration;
    enableLife = true;
}

void Fukidashi::Start() {
    // Fetched before the Refresh below, which would otherwise put the first text up whole instead
    // of typing it.
    if (text) typeWriter = text->GetComponent<Typewriter>();
    if (text && LangManager::currentLanguage() == Lang::TraditionalChinese) {
        Vector3 p = text->GetTransform().LocalPosition();
        text->GetTransform().SetLocalPosition({p.x, p.y + kTraditionalChineseLift, p.z});
    }
    Refresh(message);
}

void Fukidashi::Update() {
    if (displayedMessage != message) Refresh(message);
    life -= Time::DeltaTime();
    if (life <= 0 && !isDead) {
        lifeOverEvent.Invoke();
        isDead = true;
    }
}

void Fukidashi::OnDestroy() {
    lifeOverEvent.RemoveAllListeners();
}

CharacterTweener* Fukidashi::Tweener() const {
    return text ? text->GetComponent<CharacterTweener>() : nullptr;
}

void Fukidashi::Refresh(const std::optional<std::string>& msg) {
    if (!msg) return;
    if (bg) bg->GetTransform().SetLocalPosition({0, 0, 0});
    SpeakSoundPlayer::Play(Owner(), audio1, audio2);
    if (typeWriter) {
        typeWriter->Play(*msg, kCharactersPerSecond, [] { SpeakSoundPlayer::Stop(); });
    } else if (text) {
        text->SetText(*msg);
    }
    if (text && bg) {
        // A text 3 units wide gets a background of 3.5; the height stays as it is.
        const float width = text->GetPreferredWidth() + kBackgroundMargin;
        bg->SetSlicedSize({width, bg->SlicedSize().y});
        // The label's box follows so the line never wraps inside the bubble.
        text->SetSize(width, text->Height());
    }
    if (CharacterTweener* tweener = Tweener()) {
        CharacterShake shake;
        shake.duration = 10;
        shake.strength = 0.025f;
        shake.vibrato = 5;
        shake.randomness = 90;
        shake.snapping = false;
        shake.fadeOut = false;
        shake.ease = Ease::Linear;
        shake.loops = -1;
        tweener->ShakeAllCharacters(shake);
    }
    displayedMessage = msg;
}

Routine Fukidashi::WaitForCompletion(float duration_after_dead, bool correct_by_language) {
    // The bubble may be destroyed during a wait, so the loop reaches it only through this weak
    // reference.
    WeakRef<Fukidashi> self(this);
    // Only a life set by setLife is stretched, 4 seconds left becoming 6; the default FLT_MAX
    // would overflow.
    if (correct_by_language && enableLife && LangManager::currentLanguage() == Lang::English)
        life *= 1.5f;
    while (self && !self->isDead) co_await NextFrame();
    if (duration_after_dead > 0) co_await WaitForSeconds(duration_after_dead);
}
