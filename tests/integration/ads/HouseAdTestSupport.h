#pragma once
// What the house-ad tests against loopback servers share: the real overlay on an ad manager
// whose configuration asks for "Lumivale" in English, a recording link opener, and frames run
// until a loopback answer has come.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/UIImage.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/SelfAdsUI.h"
#include "game/ads/house/SelfAdManager.h"
#include "game/ads/house/SelfAdWithButton.h"
#include "game/ads/house/SelfAdsController.h"
#include "game/ads/providers/SelfAdsProvider.h"
#include "game/net/HttpService.h"
#include "game/net/NetTestSupport.h"
#include "support/RecordedUrls.h"

namespace housetest {

class HouseAdFixture : public adtest::AdManagerFixture {
protected:
    void SetUp() override {
        AdManagerFixture::SetUp();
        engine::Log::SetEcho(false);
        RegisterSelfAdsUI();
        SelfAdManager::ResetForTests();
        Nembra::HttpService::Configure({});
        host.SetStep(0.01);
    }
    void TearDown() override {
        Nembra::HttpService::Configure({});  // closes kept-alive connections before a server stops
        SelfAdManager::ResetForTests();
        engine::Log::SetEcho(true);
        AdManagerFixture::TearDown();
    }

    // The ad manager with the house provider for interstitials, initialised.
    AdManager& StartAds() {
        config->interstitial.Set(&SelfAdsProvider::Class(), 1);
        return Start();
    }
    SelfAdsController& Controller() {
        return *AdManager::Instance().Owner().GetComponent<SelfAdsController>();
    }
    SelfAdsProvider& Provider() {
        auto* p = AdManager::Instance().AdProviders().Find(&SelfAdsProvider::Class());
        EXPECT_TRUE(p);
        return dynamic_cast<SelfAdsProvider&>(**p);
    }
    template <class Pred>
    bool Until(Pred done, double realSeconds = 10) {
        return nettest::StepUntil(host, done, realSeconds);
    }
    template <class T>
    T Finish(const engine::Task<T>& task) {
        return nettest::Finish(host, task);
    }

    // A house-ad button of `size` on a fresh object, as a screen would carry it.
    SelfAdWithButton& AddButton(const char* name, const std::string& size, bool active = true) {
        auto& obj = engine::SceneObject::Create(name);
        obj.SetActive(active);
        obj.AddComponent<engine::UIImage>();
        obj.AddComponent<engine::Button>();
        return obj.AddComponent<SelfAdWithButton>(size);
    }

    testsupport::RecordedUrls opened;
};

}  // namespace housetest
