/*
 * Shows the message box and suspends its caller until OK is pressed.
 */
#include "game/stage/MessageDisplay.h"

#include "engine/core/SceneObject.h"
#include "engine/input/ButtonWaits.h"
#include "engine/text/UILabel.h"

using namespace engine;

Task<void> MessageDisplay::Show(const std::string& title, const std::string& message) {
    WeakRef<MessageDisplay> self(this);
    TitleText->SetText(title);
    MessageText->SetText(message);
    Owner().SetActive(true);
    co_await NextClick(*OkButton);
    // The box may be destroyed during the wait, hence the weak reference.
    if (self) self->Owner().SetActive(false);
}
