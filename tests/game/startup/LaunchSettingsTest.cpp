#include <gtest/gtest.h>

#include "game/startup/LaunchSettings.h"

namespace {
const char* FakeEnv(const char* name) {
    if (std::string(name) == "LUMIVALE_ADS_SERVER") return "http://127.0.0.1:9000";
    return nullptr;
}
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "lumivale");
    return ParseLaunchSettings(static_cast<int>(args.size()), args.data(), FakeEnv);
}
}  // namespace

TEST(LaunchSettings, ReadsTestersFlags) {
    auto r =
        Parse({"--headless", "--seconds", "12.5", "--screenshot", "3:a.png", "--screenshot=6:b.png",
               "--step", "0.001", "--autoplay=0.8", "--song", "3", "--audio-offset", "-12"});
    ASSERT_EQ(r.error, "");
    auto& s = r.settings;
    EXPECT_TRUE(s.headless);
    EXPECT_DOUBLE_EQ(*s.quitAfterSeconds, 12.5);
    ASSERT_EQ(s.screenshots.size(), 2u);
    EXPECT_EQ(s.screenshots[1].file, "b.png");
    EXPECT_DOUBLE_EQ(s.screenshots[1].atSeconds, 6);
    EXPECT_DOUBLE_EQ(s.headlessStep, 0.001);
    EXPECT_DOUBLE_EQ(*s.autoplayAccuracy, 0.8);
    EXPECT_EQ(s.song, 3);
    EXPECT_DOUBLE_EQ(s.audioOffsetMs, -12);
}

TEST(LaunchSettings, FlagsOverrideEnvironment) {
    EXPECT_EQ(Parse({}).settings.adsServer, "http://127.0.0.1:9000");
    EXPECT_EQ(Parse({"--ads-server", "http://x"}).settings.adsServer, "http://x");
    EXPECT_DOUBLE_EQ(*Parse({"--autoplay"}).settings.autoplayAccuracy, 1.0);
}

TEST(LaunchSettings, RejectsBadInputWithAClearError) {
    for (auto args : std::vector<std::vector<const char*>>{{"--seconds"},
                                                           {"--seconds", "abc"},
                                                           {"--step", "0"},
                                                           {"--screenshot", "nocolon"},
                                                           {"--autoplay=2"},
                                                           {"--song", "4"},
                                                           {"--bogus"}}) {
        EXPECT_NE(Parse(args).error, "") << args[0];
    }
}

TEST(LaunchSettings, ReadsTheCastTestFlags) {
    auto with = Parse({"--scene", "cast-test", "--disco-at", "3.5", "--song", "2"}).settings;
    EXPECT_DOUBLE_EQ(*with.discoAt, 3.5);
    EXPECT_TRUE(with.songGiven);
    auto without = Parse({"--scene", "cast-test"}).settings;
    EXPECT_FALSE(without.discoAt.has_value());
    EXPECT_FALSE(without.songGiven);
    EXPECT_NE(Parse({"--disco-at", "-1"}).error, "");
}

TEST(LaunchSettings, RenderScaleFromFlagOrEnvironmentWithinItsRange) {
    struct Case {
        std::vector<const char*> args;
        const char* env;              // LUMIVALE_RENDER_SCALE, or nullptr
        double scale;                 // expected; < 0: refused
        const char* names = nullptr;  // what the error must name
    };
    const Case cases[] = {
        {{}, nullptr, 1},
        {{"--render-scale", "0.5"}, nullptr, 0.5},
        {{}, "0.75", 0.75},
        {{"--render-scale=1"}, "0.5", 1},  // the flag wins
        {{"--render-scale", "0.1"}, nullptr, -1, "--render-scale"},
        {{"--render-scale", "1.5"}, nullptr, -1, "--render-scale"},
        {{"--render-scale"}, nullptr, -1, "--render-scale"},
        {{}, "fast", -1, "LUMIVALE_RENDER_SCALE"},
    };
    for (const auto& c : cases) {
        static const char* env = nullptr;
        env = c.env;
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "lumivale");
        auto r = ParseLaunchSettings(
            static_cast<int>(args.size()), args.data(), [](const char* name) -> const char* {
                return std::string(name) == "LUMIVALE_RENDER_SCALE" ? env : nullptr;
            });
        SCOPED_TRACE(c.env ? c.env : (c.args.empty() ? "none" : c.args.back()));
        if (c.scale < 0) {
            EXPECT_NE(r.error.find(c.names), std::string::npos) << r.error;
            EXPECT_NE(r.error.find("0.25 to 1"), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.error, "");
            EXPECT_DOUBLE_EQ(r.settings.renderScale, c.scale);
        }
    }
}
