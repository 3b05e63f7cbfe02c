// The house-ad catalogue without a network: keys, the default language and its listener.
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "game/ads/house/SelfAdManager.h"
#include "game/net/NembraConst.h"
#include "game/startup/LangManager.h"
#include "game/startup/RuntimeInitializer.h"

namespace {

// The catalogue, the language and the start-up steps are state that outlives a test, so all three
// are reset both before and after each one.
class SelfAdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SelfAdManager::ResetForTests();
        LangManager::ResetForTests();
        RuntimeInitializer::ResetForTests();
    }
    void TearDown() override {
        RuntimeInitializer::ResetForTests();
        LangManager::ResetForTests();
        SelfAdManager::ResetForTests();
    }
    engine::HeadlessHost host;
};

TEST_F(SelfAdManagerTest, AddressesAndKeysAreJoinedAsTheyAre) {
    Nembra::NembraConst::SetAdsServer("http://ads.test");
    EXPECT_EQ(SelfAdManager::AdInfoUrl("Lumivale", "English", "480x320"),
              "http://ads.test/ads/Lumivale?lang=English&size=480x320");
    // An empty size keeps its place in the query, so the address ends in a bare "size=".
    EXPECT_EQ(SelfAdManager::AdInfoUrl("Lumivale", "Japanese", ""),
              "http://ads.test/ads/Lumivale?lang=Japanese&size=");
    EXPECT_EQ(SelfAdManager::PreloadKey("Lumivale", "English", "480x320"),
              "Lumivale_English_480x320");
}

TEST_F(SelfAdManagerTest, TheListenerComesAfterTheStartUpChoiceAndFollowsLaterChanges) {
    StartupSteps steps;
    steps.systemLanguage = [] { return SystemLanguageKind::Other; };  // English
    // The step runs after the start-up language has been chosen. The listener therefore hears
    // nothing of the change to English, and DefaultLanguage keeps its own first value, Japanese,
    // until the next ChangeLang.
    steps.addHouseAdLanguageListener = [] { SelfAdManager::AddLanguageListener(); };
    RuntimeInitializer::SetSteps(steps);
    RuntimeInitializer::RunBeforeSceneLoad();
    EXPECT_EQ(LangManager::currentLanguageAsString(), "English");
    EXPECT_EQ(SelfAdManager::Instance().DefaultLanguage, "Japanese")
        << "the start-up choice came first";
    LangManager::ChangeLang(Lang::TraditionalChinese);
    EXPECT_EQ(SelfAdManager::Instance().DefaultLanguage, "TraditionalChinese");
    SelfAdManager::AddLanguageListener();  // once per process: a second call adds nothing
    EXPECT_EQ(LangManager::ChangeLanguageEvent().Count(), 1u);
}

// Neither a record without a preload key nor a null pointer may throw or leave an entry behind.
TEST_F(SelfAdManagerTest, ConsumingARecordWithoutAKeyChangesNothing) {
    auto loose = std::make_shared<SelfAd>();
    SelfAdManager::Instance().ConsumePreloadData(loose);
    SelfAdManager::Instance().ConsumePreloadData(nullptr);
    EXPECT_TRUE(SelfAdManager::Instance().PreloadData().empty());
}

TEST_F(SelfAdManagerTest, DescriptionsMapTheirMembersAndRefuseWhatIsNotAnObject) {
    auto ad = SelfAd::FromJson(
        R"({"width": 640, "height": 100, "imageHost": "http://h", "imagePath": "/a.png",
                                   "url": "https://u", "extra": [1, 2]})");
    EXPECT_EQ(ad->width, 640);
    EXPECT_EQ(ad->height, 100);
    EXPECT_EQ(ad->imageHost + ad->imagePath, "http://h/a.png");
    EXPECT_EQ(ad->url, "https://u");
    // Members left out of the object give zero or an empty string. Leaving one out is allowed;
    // giving it a wrong type is not.
    auto sparse = SelfAd::FromJson(R"({"url": "https://u"})");
    EXPECT_EQ(sparse->width, 0);
    EXPECT_TRUE(sparse->imagePath.empty());
    // Refused are empty or cut-off text, JSON that is not an object, members of the wrong type,
    // and a number out of range: 1e20 does not fit even a 64-bit integer. All of them raise the
    // same exception type, so a caller needs one handler.
    for (const char* bad :
         {"", "[]", "42", "{\"width\": \"wide\"}", "{\"imagePath\": 3}", "{\"width\": 1e20}", "{"})
        EXPECT_THROW(SelfAd::FromJson(bad), std::invalid_argument) << bad;
}

}  // namespace
