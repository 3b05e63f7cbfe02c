/*
 * Checks typed reads from the option table, where the three getters differ in how they treat a
 * missing key and a value of the wrong type.
 */
#include <gtest/gtest.h>

#include "game/ads/AppAdConfig.h"
#include "game/ads/DictUtil.h"

namespace {

TEST(DictUtilTest, GetAsBool) {
    AdOptions options{{"DEVELOPMENT", true}, {"APP_ID", std::string("x")}};
    EXPECT_TRUE(DictUtil::GetAsBool(options, "DEVELOPMENT"));
    // A missing key reads as false, but a string under the key raises an error.
    EXPECT_FALSE(DictUtil::GetAsBool(AdOptions{}, "DEVELOPMENT"));
    EXPECT_THROW(DictUtil::GetAsBool(options, "APP_ID"), AdConfigError);
}

TEST(DictUtilTest, GetAsStringNeverRaises) {
    AppAdConfig config;
    // The first key is absent and the second holds a bool; both give nullopt.
    EXPECT_EQ(DictUtil::GetAsString(config.Options(), "ADMOB_BANNER_UNIT_ID"), std::nullopt);
    EXPECT_EQ(DictUtil::GetAsString(config.Options(), "DEVELOPMENT"), std::nullopt);
    EXPECT_EQ(DictUtil::GetAsString(config.Options(), "APP_ID"), "Lumivale");
}

TEST(DictUtilTest, GetOrDefault) {
    AppAdConfig config;
    // Neither fallback is Bottom, so the result must come from the table.
    for (auto d : {AdMobBannerPosition::Top, AdMobBannerPosition::Center})
        EXPECT_EQ(DictUtil::GetOrDefault(config.Options(), "ADMOB_AD_POSITION", d),
                  AdMobBannerPosition::Bottom);
    EXPECT_EQ(DictUtil::GetOrDefault(AdOptions{}, "ADMOB_AD_POSITION", AdMobBannerPosition::Top),
              AdMobBannerPosition::Top);
    // The type of the fallback decides the expected type: a bool is asked for here, but APP_ID
    // holds a string.
    EXPECT_THROW(DictUtil::GetOrDefault(config.Options(), "APP_ID", false), AdConfigError);
}

}  // namespace
