/*
 * Links a button's click to opening a page.
 */
#include "game/stage/OpenUrlButtonHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "platform/services/UrlOpener.h"

void OpenUrlButtonHelper::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    engine::WeakRef<OpenUrlButtonHelper> self(this);
    button->onClick.AddListener([self] {
        // The url is read at the click, so it may be set after Start.
        if (self && !self->url.empty()) platform::UrlOpener::Shared().OpenUrl(self->url);
    });
}
