/*
 * Checks that a provider class object works as a factory: two calls to Create give two different
 * providers, and the provider carries the id of its class.
 */
#include <gtest/gtest.h>

#include "game/ads/AdProviderClass.h"
#include "game/ads/NopAdProvider.h"
#include "game/ads/providers/AdMobProvider.h"
#include "game/ads/providers/SelfAdsProvider.h"
#include "game/ads/providers/UnityAdsProvider.h"

namespace {

TEST(ProviderClassTest, EachClassMakesItsOwnProviderWithItsId) {
    struct Row {
        const AdProviderClass& cls;
        const char* id;
    };
    for (Row r : {Row{NopAdProvider::Class(), "nop"}, Row{UnityAdsProvider::Class(), "unity"},
                  Row{AdMobProvider::Class(), "adMob"}, Row{SelfAdsProvider::Class(), "selfAds"}}) {
        auto a = r.cls.Create();
        auto b = r.cls.Create();
        EXPECT_EQ(a->Id(), r.id);
        EXPECT_NE(a, b);
    }
    // The shared Instance is a separate object from anything Create returns.
    EXPECT_NE(NopAdProvider::Class().Create(), NopAdProvider::Instance());
}

}  // namespace
