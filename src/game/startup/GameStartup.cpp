#include "game/startup/GameStartup.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/clip/ClipTestScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/l10n/LocalizationTable.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdSettings.h"
#include "game/ads/AppAdConfig.h"
#include "game/ads/SelfAdsUI.h"
#include "game/ads/house/SelfAdManager.h"
#include "game/ads/test/AdsTestScene.h"
#include "game/cast/CastTestScene.h"
#include "game/net/AdServerLog.h"
#include "game/net/AppInfoLoader.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpService.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"
#include "game/settings/GameSettings.h"
#include "game/stage/AutoControls.h"
#include "game/stage/MainScene.h"
#include "game/stage/ShareLink.h"
#include "game/stage/StageManager.h"
#include "game/startup/LangManager.h"
#include "game/startup/RuntimeInitializer.h"
#include "game/startup/StartupScenes.h"
#include "platform/ads/AdNetworkSdks.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/services/ClipFileLoader.h"
#include "platform/services/DeviceModel.h"
#include "platform/services/LocaleLanguage.h"
#include "platform/services/Paths.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/RhythmTestScene.h"

namespace {
void LoadTerms() {
    std::string path = platform::Paths::Join(platform::Paths::AssetDir(), "i18n/terms.tsv");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Write("Localisation table not found: " + path);
        return;
    }
    std::stringstream content;
    content << in.rdbuf();
    engine::LocalizationTable::Main().LoadTsv(content.str());
}
}  // namespace

SystemLanguageKind ToSystemLanguageKind(platform::SystemLanguage language) {
    switch (language) {
        case platform::SystemLanguage::Japanese:
            return SystemLanguageKind::Japanese;
        case platform::SystemLanguage::ChineseTraditional:
            return SystemLanguageKind::ChineseTraditional;
        case platform::SystemLanguage::ChineseSimplified:
            return SystemLanguageKind::ChineseSimplified;
        case platform::SystemLanguage::Chinese:
            return SystemLanguageKind::Chinese;
        default:
            return SystemLanguageKind::Other;
    }
}

bool ApplyRhythmSettings(const LaunchSettings& settings, std::string& error) {
    rhythm::RhythmSettings::Reset();
    rhythm::RhythmSettings::audioOffset = settings.audioOffsetMs / 1000.0;
    rhythm::RhythmSettings::autoplayHitRate = settings.autoplayHitRate;
    rhythm::RhythmSettings::autoplaySpread = settings.autoplaySpreadMs / 1000.0;
    rhythm::RhythmSettings::autoplaySeed = settings.seed;
    // The parser has checked the keys and named their origin in its message.
    if (!settings.laneKeys.empty() && !rhythm::RhythmSettings::ParseLaneKeys(settings.laneKeys)) {
        error = "--lane-keys needs four different key names, e.g. D,F,J,K";
        return false;
    }
    return true;
}

namespace {
bool gRunFailed = false;

void ConnectServices() {
    platform::ClipFileLoader::Install();
    Nembra::HttpRequest::SetDeviceModelProvider([] { return platform::DeviceModel::Get(); });
    // Writes a kill or a crash cut short in an earlier run left temporaries behind.
    Nembra::NFileCache::SweepStaleTemporaries();
    // CJK text takes the glyph forms of the language: set before the first text is drawn (the
    // start-up language change), and again whenever the language changes.
    LangManager::ChangeLanguageEvent().add([](Lang lang, const std::string&) {
        platform::sdl::FontLibrary::SetRegion(lang == Lang::TraditionalChinese
                                                  ? platform::sdl::FontRegion::TraditionalChinese
                                                  : platform::sdl::FontRegion::Japanese);
    });
}

// The simulated networks ask the ad server, through the game's HTTP client, and draw their ads
// on the ad overlay.
void ConnectAdNetworks() {
    platform::ads::SimulationSettings sim;
    sim.serverUrl = Nembra::NembraConst::ADS_SERVER;
    sim.send = [](platform::HttpRequestData request, platform::HttpClient::Callback done) {
        Nembra::HttpService::Send(std::move(request), std::move(done));
    };
    sim.overlay = []() -> engine::SceneObject* {
        return AdManager::HasInstance() ? &AdManager::Instance().Owner() : nullptr;
    };
    platform::ads::AdNetworkSdks::ConfigureSimulation(std::move(sim));
}

void ApplyDeploymentSettings(const LaunchSettings& settings) {
    if (!settings.adsServer.empty()) Nembra::NembraConst::SetAdsServer(settings.adsServer);
    if (!settings.checkUrl.empty()) Nembra::NembraConst::CHECK_URL = settings.checkUrl;
    if (!settings.admobAppId.empty()) AdSettings::SetAdMobAppId(settings.admobAppId);
    if (!settings.admobInterstitialId.empty())
        AdSettings::SetAdMobInterstitialUnitId(settings.admobInterstitialId);
    if (!settings.admobRewardId.empty()) AdSettings::SetAdMobVideoUnitId(settings.admobRewardId);
    if (!settings.unityGameId.empty()) AdSettings::SetUnityGameId(settings.unityGameId);
    ConnectAdNetworks();
}

}  // namespace

StartupSteps GameStartupSteps() {
    StartupSteps steps;
    steps.systemLanguage = [] {
        // A language the player chose in the settings stands for the system's.
        const std::string& chosen = GameSettings::Current().language;
        if (chosen == "ja") return SystemLanguageKind::Japanese;
        if (chosen == "zh-Hant") return SystemLanguageKind::ChineseTraditional;
        if (chosen == "en") return SystemLanguageKind::Other;
        return ToSystemLanguageKind(platform::LocaleLanguage::FromEnvironment());
    };
    steps.startAdManager = [] {
        AdManager::Instance().Init(std::make_shared<AppAdConfig>()).Forget();
    };
    steps.addHouseAdLanguageListener = [] { SelfAdManager::AddLanguageListener(); };
    // The load logs its own failure.
    steps.startAppInfoLoad = [] {
        Nembra::AdServerLog::ForgetLogged(
            Nembra::AppInfoLoader::Load(Nembra::AppInfo("Lumivale", std::string(), std::nullopt),
                                        [](const Nembra::AppInfo&) {}));
    };
    return steps;
}

bool GameRunFailed() {
    return gRunFailed;
}

bool CheckGameSettings(const LaunchSettings& settings, std::string& error) {
    if (!settings.shareHost.empty() && !ShareLink::IsPlainHost(settings.shareHost)) {
        error =
            "--share-host needs a plain host name (letters, digits, dots, hyphens, optional :port)";
        return false;
    }
    AutoControlOptions options;
    return !settings.autoControls ||
           AutoControlOptions::Parse(*settings.autoControls, options, error);
}

namespace {
// The main game's settings; CheckGameSettings has vetted them.
void ApplyGameSettings(const LaunchSettings& settings) {
    if (!settings.shareHost.empty()) ShareLink::SetHost(settings.shareHost);
    std::optional<AutoControlOptions> hands;
    std::string unused;
    if (settings.autoControls)
        AutoControlOptions::Parse(*settings.autoControls, hands.emplace(), unused);
    MainScene::SetAutoControls(hands);
    // Testers follow the run on standard output.
    StageManager::SetEventSink([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
}
}  // namespace

std::string ConfigureGame(const LaunchSettings& settings) {
    gRunFailed = false;
    LoadTerms();
    ApplyGameSettings(settings);
    GameSettings::ApplyToEngine();  // the host's fresh mixer plays at full volume
    ConnectServices();
    ApplyDeploymentSettings(settings);
    RegisterStartupScenes();
    // The ad overlay's template; the engine forgets templates when a host starts.
    RegisterSelfAdsUI();
    if (settings.scene == rhythm::RhythmTestScene::kName) {
        // Testers read the result line; the run ends with the song, in a window too.
        rhythm::RhythmTestScene::Register(settings.song, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
            // A song that could not be played is a failed run, not a result.
            if (line.rfind("rhythm-test: error:", 0) == 0) gRunFailed = true;
            engine::FrameLoop::RequestQuit();
        });
    }
    if (settings.scene == CastTestScene::kName)
        CastTestScene::Register(
            settings.discoAt.value_or(CastTestScene::kDefaultDiscoAt),
            settings.songGiven ? std::optional<int>(settings.song) : std::nullopt);
    if (settings.scene == engine::ClipTestScene::kName)
        engine::ClipTestScene::Register(platform::ClipFileLoader().ClipNames(), settings.clip,
                                        settings.clip.empty() ? "stage/backdrop.svg" : "");
    if (settings.scene == AdsTestScene::kName) {
        std::vector<ScheduledAdCall> calls;
        std::string error;  // the executable refused a bad schedule before it got here
        if (!settings.adCalls.empty()) ParseAdCalls(settings.adCalls, calls, error);
        AdsTestScene::Register(calls);
    }
    RuntimeInitializer::SetSteps(GameStartupSteps());
    return settings.scene.empty() ? kSplashSceneName : settings.scene;
}
