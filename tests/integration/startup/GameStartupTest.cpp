// The real start-up steps against a loopback server: the language first (and the font face with
// it), then the ad manager, the house-ad listener and the app-record load; the requests they make;
// and a listener added during start-up does not hear the start-up language.
#include "game/startup/GameStartup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "game/net/AppInfoLoader.h"
#include "game/net/HttpService.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"
#include "game/net/NetTestSupport.h"
#include "platform/http/ScriptedServer.h"
#include "platform/sdl/text/FontLibrary.h"

namespace {
using testsupport::ScriptedReply;
using testsupport::ScriptedRequest;
using testsupport::ScriptedServer;

class GameStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedServer = Nembra::NembraConst::ADS_SERVER;
        if (const char* v = std::getenv("LANGUAGE")) savedLanguage = v;
        ::setenv("LANGUAGE", "zh_TW", 1);
        Nembra::HttpService::Configure({});
        Nembra::NFileCache::SetRoot(cacheDir.Path() / "ads");
        Nembra::AppInfoLoader::Reset();
        RuntimeInitializer::ResetForTests();
        LangManager::ResetForTests();
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        if (savedLanguage.empty())
            ::unsetenv("LANGUAGE");
        else
            ::setenv("LANGUAGE", savedLanguage.c_str(), 1);
        Nembra::NembraConst::SetAdsServer(savedServer);
        Nembra::HttpService::Configure({});
        Nembra::AppInfoLoader::Reset();
        RuntimeInitializer::ResetForTests();
        LangManager::ResetForTests();
        platform::sdl::FontLibrary::SetRegion(platform::sdl::FontRegion::Japanese);
        engine::Log::SetEcho(true);
    }

    engine::HeadlessHost host;
    nettest::TempDir cacheDir;
    std::string savedServer, savedLanguage;
};

TEST_F(GameStartupTest, RealStepsRunInOrderAndAskTheServerForRatiosAndTheAppRecord) {
    ScriptedServer server([](const ScriptedRequest& request) {
        if (request.target.find("/ratio") != std::string::npos)
            return ScriptedReply::Status(
                200, "OK", R"({"banner": {}, "interstitial": {"adMob": 1}, "rewardVideo": {}})");
        return ScriptedReply::Status(200, "OK", R"({"id": "Lumivale", "name": "Lumivale"})");
    });
    LaunchSettings settings;
    settings.adsServer = "http://127.0.0.1:" + std::to_string(server.Port());
    ConfigureGame(settings);

    // The real steps, each noting when it runs; a spy listener joins at the house-ad step.
    std::vector<std::string> order;
    int heardByHouseListener = 0;
    StartupSteps real = GameStartupSteps();
    StartupSteps steps;
    steps.systemLanguage = [&] {
        order.push_back("language");
        return real.systemLanguage();
    };
    steps.startAdManager = [&] {
        order.push_back("ads");
        real.startAdManager();
    };
    steps.addHouseAdLanguageListener = [&] {
        order.push_back("house listener");
        if (real.addHouseAdLanguageListener) real.addHouseAdLanguageListener();
        LangManager::ChangeLanguageEvent().add(
            [&](Lang, const std::string&) { ++heardByHouseListener; });
    };
    steps.startAppInfoLoad = [&] {
        order.push_back("app info");
        real.startAppInfoLoad();
    };
    RuntimeInitializer::SetSteps(steps);
    RuntimeInitializer::RunBeforeSceneLoad();

    EXPECT_EQ(order, (std::vector<std::string>{"language", "ads", "house listener", "app info"}));
    EXPECT_EQ(LangManager::currentLanguage(), Lang::TraditionalChinese);
    EXPECT_EQ(platform::sdl::FontLibrary::Region(), platform::sdl::FontRegion::TraditionalChinese);
    EXPECT_EQ(heardByHouseListener, 0);

    ASSERT_TRUE(nettest::StepUntil(host, [&] {
        return server.Requests().size() >= 4 && Nembra::HttpService::Client().InFlight() == 0;
    }));
    // The transfers run side by side, so they may arrive in any order. The overlay's house-ad
    // controller asks for its banner as soon as the ad manager builds it.
    std::vector<std::string> targets;
    for (const auto& r : server.Requests()) targets.push_back(r.method + " " + r.target);
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets,
              (std::vector<std::string>{"GET /ads/Lumivale/Android/ratio",
                                        "GET /ads/Lumivale?lang=TraditionalChinese&size=640x100",
                                        "GET /app/Lumivale", "GET /app/Lumivale"}));

    LangManager::ChangeLang(Lang::English);  // a later change reaches the listener
    EXPECT_EQ(heardByHouseListener, 1);
}

}  // namespace
