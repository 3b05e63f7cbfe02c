/*
 * Keeps one house ad on a button and replaces it once it has been consumed. Waking, Refresh and an
 * enabling without an animator lead to initialize, which starts a load unless an ad is held or the
 * lock is set; an enabling with an animator only restarts the animation. A load attaches the
 * animator, hooks up the tap and makes the button visible last. The coroutines can outlive the
 * component, so after a wait they test a weak reference before touching members.
 */
#include "game/ads/house/SelfAdWithButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/UIImage.h"
#include "engine/task/TaskState.h"
#include "engine/task/Waits.h"
#include "game/ads/AdConfig.h"
#include "game/ads/AdManager.h"
#include "game/ads/house/SelfAd.h"
#include "game/ads/house/SelfAdManager.h"
#include "game/ads/house/SelfAdsAnimator.h"
#include "platform/services/UrlOpener.h"

namespace {}  // namespace

void SelfAdWithButton::Awake() {
    button_ = engine::WeakRef<engine::Button>(GetComponent<engine::Button>());
    image_ = engine::WeakRef<engine::UIImage>(GetComponent<engine::UIImage>());
    awoken_ = true;
    initialize();
}

void SelfAdWithButton::OnEnable() {
    if (!awoken_) return;  // the first activation: Awake has just started the load
    if (animator_)
        StartAnimation().Forget();
    else
        initialize();
}

void SelfAdWithButton::OnDisable() {
    Consume();
}

void SelfAdWithButton::OnDestroy() {
    destroyed = true;
}

void SelfAdWithButton::Refresh() {
    Consume();
    initialize();
}

// With the record out of the preload table, the next PreloadAdData loads a fresh one, and the
// cleared pointer lets initialize pass its first test. That is why Refresh calls this before
// initialize.
void SelfAdWithButton::Consume() {
    if (!ad) return;
    SelfAdManager::Instance().ConsumePreloadData(ad);
    ad = nullptr;
}

void SelfAdWithButton::SetVisible(bool visible) {
    if (auto* img = image()) img->SetEnabled(visible);
    if (auto* b = button()) b->SetInteractable(visible);
}

void SelfAdWithButton::initialize() {
    if (ad || lockInitialize) return;
    InitializeNow().Forget();
}

engine::Task<void> SelfAdWithButton::InitializeNow() {
    engine::WeakRef<SelfAdWithButton> self(this);
    // Set before the first wait, so that a second initialize during the load starts nothing. Only
    // the last line of this method clears it; a return on any earlier path leaves it set.
    lockInitialize = true;
    SetVisible(false);
    const auto& config = AdManager::Instance().AdConfig();
    std::shared_ptr<SelfAd> loaded;
    try {
        auto preloading = SelfAdManager::Instance().PreloadAdData(
            config ? config->AppId().value_or("") : "", config ? config->Lang() : "", size);
        loaded = co_await preloading;
    } catch (...) {
        engine::Log::Write("error: house ad button: " +
                           engine::detail::DescribeError(std::current_exception()));
        co_return;  // stays invisible: the lock stays set
    }
    if (!self || destroyed) co_return;
    ad = loaded;
    // Two animators would both set sprites on the same image, so the old one goes before another
    // is added.
    if (auto* old = animator_.Get()) engine::Component::Destroy(old);
    animator_ = {};
    if (!ad) co_return;

    auto& created = Owner().AddComponent<SelfAdsAnimator>();
    animator_ = engine::WeakRef<SelfAdsAnimator>(created);
    try {
        auto init = created.Init(ad);
        co_await init;
    } catch (...) {
        engine::Log::Write("error: house ad button: " +
                           engine::detail::DescribeError(std::current_exception()));
        co_return;
    }
    if (!self || destroyed || !animator_) co_return;
    animator_->StartAnimation();
    if (auto* b = button()) {
        // Without this removal one tap would open the link once for every load made so far.
        if (tapListener_) b->onClick.RemoveListener(tapListener_);
        // The ad held at the moment of the tap, which may have been consumed since.
        tapListener_ = b->onClick.AddListener([self] {
            if (SelfAdWithButton* me = self.Get(); me && me->ad && !me->ad->url.empty())
                platform::UrlOpener::Shared().OpenUrl(me->ad->url);
        });
    }
    if (auto* img = image()) img->SetColor(engine::Color::White());
    SetVisible(true);
    lockInitialize = false;
}

engine::Task<void> SelfAdWithButton::StartAnimation() {
    engine::WeakRef<SelfAdWithButton> self(this);
    // A run started on an inactive object ends at once, so the start waits for the animator to be
    // active. A vanished component or animator also ends the wait, which could otherwise go on
    // forever.
    auto ready = engine::WaitUntil([self] {
        SelfAdsAnimator* a = self ? self->animator_.Get() : nullptr;
        return !a || a->IsActiveAndEnabled();
    });
    co_await ready;
    if (self && self->animator_) self->animator_->StartAnimation();
}
