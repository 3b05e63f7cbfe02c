/*
 * Shows the result panel with the fades of UiBeforeStage and arranges its buttons. Awake records
 * the scene's layout and headline, and Show and RefreshContinueButton restore from that record, so
 * Awake has to run first.
 */
#include "game/stage/UiGameOver.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/l10n/LocalizationTable.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "game/cast/ExtTransform.h"
#include "game/stage/HouseAdButton.h"
#include "game/stage/ScoreText.h"
#include "game/stage/UiBeforeStage.h"
#include "game/stage/UiFade.h"

using namespace engine;

// The positions are saved because RefreshContinueButton moves the title button.
void UiGameOver::Awake() {
    if (ContinueButton) ContinueButtonPosition = ContinueButton->GetTransform().Position();
    if (TitleButton) TitleButtonPosition = TitleButton->GetTransform().Position();
    if (tmpStage) headline_ = tmpStage->Text();
}

void UiGameOver::ShowAtOnce() {
    UiFade::Set(tmpStage, 1);
    UiFade::Set(tmpNeedScore, 1);
    UiFade::Set(bg, UiBeforeStage::kBackgroundAlpha);
}

void UiGameOver::Show(int score, bool enable_continue) {
    Owner().SetActive(true);
    tmpStage->SetText(headline_);
    tmpNeedScore->SetText(
        ScoreText::Fill(LocalizationTable::Main().Translate("messaeg_need_score"), score));
    UiBeforeStage::FadeIn(tmpStage, tmpNeedScore, bg);
    RefreshContinueButton(enable_continue);
}

void UiGameOver::RefreshContinueButton(bool enable_continue) {
    if (enable_continue) {
        ContinueButton->GetTransform().SetPosition(ContinueButtonPosition);
        TitleButton->GetTransform().SetPosition(TitleButtonPosition);
        ContinueButton->Owner().SetActive(true);
    } else {
        // Only x changes; the title button keeps its height, and the saved position brings it back
        // when continue is offered again.
        ExtTransform::SetX(TitleButton->GetTransform(), ShareButton->GetTransform().Position().x);
        ContinueButton->Owner().SetActive(false);
    }
}

void UiGameOver::Hide() {
    WeakRef<UiGameOver> self(this);
    // The panel may be destroyed during the fade, hence the weak reference. The ad button is
    // optional and refreshed only once the panel is off.
    UiBeforeStage::FadeOut(tmpStage, tmpNeedScore, bg, [self] {
        if (!self) return;
        self->Owner().SetActive(false);
        if (self->SelfAd) self->SelfAd->Refresh();
    });
}
