/*
 * Runs one narration line from fade in to fade out as a single routine, which the caller can wait
 * on.
 */
#include "game/stage/UiMessage.h"

#include "engine/core/SceneObject.h"
#include "engine/render/UIImage.h"
#include "engine/task/TweenWait.h"
#include "engine/task/Waits.h"
#include "engine/text/Typewriter.h"
#include "engine/text/UILabel.h"
#include "game/stage/UiFade.h"

using namespace engine;

Routine UiMessage::Show(std::string msg, float duration) {
    Owner().SetActive(true);
    UiFade::Set(bg, 0);
    tmp->SetText("");
    UiFade::To(tmp, 1, 0.1f);
    co_await WaitForCompletion(UiFade::To(bg, 0.5f, 0.6f));
    typeWriter->Play(std::move(msg), kCharactersPerSecond, [] {});
    // Play is not waited for, so the hold includes the typing: 30 characters take 2 s of a 3 s
    // hold.
    if (duration > 0) co_await WaitForSeconds(duration);
    UiFade::To(tmp, 0, 0.4f);
    co_await WaitForCompletion(UiFade::To(bg, 0, 0.4f));
    Owner().SetActive(false);
    co_await NextFrame();
}

void UiMessage::Hide() {
    Owner().SetActive(false);
}
