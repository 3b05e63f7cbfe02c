#pragma once
// Everything a launch can be told: command-line flags, with environment variables as fallback
// for the deployment settings. There are no configuration files.
#include <optional>
#include <string>
#include <vector>

struct ScreenshotRequest {
    double atSeconds = 0;  // game time
    std::string file;
};

struct LaunchSettings {
    bool headless = false;
    std::optional<double> quitAfterSeconds;  // --seconds N
    std::vector<ScreenshotRequest> screenshots;
    double headlessStep = 1.0 / 60.0;  // --step S

    // Deployment settings (flag, else environment variable, else default).
    std::string adsServer;            // --ads-server / LUMIVALE_ADS_SERVER
    std::string checkUrl;             // --check-url / LUMIVALE_CHECK_URL
    std::string shareHost;            // --share-host / LUMIVALE_SHARE_HOST
    std::string admobAppId;           // --admob-app-id / LUMIVALE_ADMOB_APP_ID
    std::string admobInterstitialId;  // --admob-interstitial-id / LUMIVALE_ADMOB_INTERSTITIAL_ID
    std::string admobRewardId;        // --admob-reward-id / LUMIVALE_ADMOB_REWARD_ID
    std::string admobBannerId;        // --admob-banner-id / LUMIVALE_ADMOB_BANNER_ID
    std::string unityGameId;          // --unity-game-id / LUMIVALE_UNITY_GAME_ID
    std::string font;                 // --font / LUMIVALE_FONT
    std::string laneKeys;             // --lane-keys D,F,J,K / LUMIVALE_LANE_KEYS

    // Testers' switches.
    std::string scene;                      // --scene NAME (e.g. rhythm-test)
    int song = 1;                           // --song N
    std::string clip;                       // --clip NAME (clip-test scene)
    bool songGiven = false;                 // --song was on the command line
    std::optional<double> discoAt;          // --disco-at T (cast-test)
    std::optional<double> autoplayHitRate;  // --autoplay (1.0) or --autoplay=RATE
    double autoplaySpreadMs = 0;            // --autoplay-spread MS
    uint64_t seed = 1;                      // --seed N
    double audioOffsetMs = 0;               // --audio-offset MS
    bool audioOffsetGiven = false;          // --audio-offset was on the command line
    std::string adCalls;                    // --ad-calls "T:CALL,..." (the ads-test scene)
    // Share of the world's resolution drawn (0.25..1; the world never exceeds 1920x1080):
    // --render-scale S / LUMIVALE_RENDER_SCALE.
    double renderScale = 1;
    // --auto-controls[=opening=skip|watch,continue=yes|no,quit=yes|no]: the main game's
    // controls pressed by themselves (empty when not asked for).
    std::optional<std::string> autoControls;

    bool verbose = false;  // --verbose: debug lines on stderr too
    bool showHelp = false;
};

struct ParseResult {
    LaunchSettings settings;
    std::string error;  // empty when the command line was understood
};

// Parses argv; `getenv` supplies the fallbacks (the real one unless a test gives another). Every
// value is checked here, so a bad one stops the start with a message naming the flag or the
// environment variable it came from (a screenshot's folder must exist).
ParseResult ParseLaunchSettings(int argc, const char* const* argv,
                                const char* (*getenv)(const char*) = nullptr);

// The text of --help: the flags, the controls and the exit codes.
std::string LaunchHelpText();
