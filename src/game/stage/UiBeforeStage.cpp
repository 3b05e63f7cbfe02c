/*
 * Fills the panel's two texts from the localization table and fades them in with the background.
 * The static FadeIn and FadeOut work on whatever graphics they are given, which lets UiGameOver
 * use them too. The panel is switched on before the fade in and off only after the fade out.
 */
#include "game/stage/UiBeforeStage.h"

#include "engine/core/SceneObject.h"
#include "engine/l10n/LocalizationTable.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "engine/tween/Tween.h"
#include "game/stage/UiFade.h"

using namespace engine;

void UiBeforeStage::Show(int stage, int score) {
    Owner().SetActive(true);
    const LocalizationTable& table = LocalizationTable::Main();
    tmpStage->SetText(table.Translate("stage") + " " + std::to_string(stage));
    tmpNeedScore->SetText(table.Translate("target_score") + " " + std::to_string(score));
    FadeIn(tmpStage, tmpNeedScore, bg);
}

void UiBeforeStage::Hide() {
    // The callback runs after the fade, so it must allow for the panel being gone by then.
    WeakRef<SceneObject> panel(Owner());
    FadeOut(tmpStage, tmpNeedScore, bg, [panel] {
        if (panel) panel->SetActive(false);
    });
}

void UiBeforeStage::FadeIn(UILabel* stage, UILabel* needScore, UIImage* bg) {
    UiFade::Set(stage, 0);
    UiFade::Set(needScore, 0);
    UiFade::Set(bg, 0);
    UiFade::To(needScore, 1, kFadeSeconds, Ease::OutQuad);
    UiFade::To(stage, 1, kFadeSeconds, Ease::OutQuad);
    UiFade::To(bg, kBackgroundAlpha, kFadeSeconds, Ease::OutExpo);
}

void UiBeforeStage::FadeOut(UILabel* stage, UILabel* needScore, UIImage* bg,
                            std::function<void()> then) {
    UiFade::To(needScore, 0, kFadeSeconds, Ease::OutQuad);
    UiFade::To(stage, 0, kFadeSeconds, Ease::OutQuad);
    // The three fades last equally long, so the background's end stands for all of them.
    UiFade::To(bg, 0, kFadeSeconds, Ease::OutQuad).OnComplete(std::move(then));
}
