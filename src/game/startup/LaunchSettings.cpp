#include "game/startup/LaunchSettings.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace {
struct StringFlag {
    const char* flag;
    const char* env;
    std::string LaunchSettings::*field;
    const char* help;
};

const StringFlag kStringFlags[] = {
    {"--ads-server", "LUMIVALE_ADS_SERVER", &LaunchSettings::adsServer,
     "base URL of the ad server"},
    {"--check-url", "LUMIVALE_CHECK_URL", &LaunchSettings::checkUrl,
     "URL of the connectivity-check file"},
    {"--share-host", "LUMIVALE_SHARE_HOST", &LaunchSettings::shareHost, "host of the share link"},
    {"--admob-app-id", "LUMIVALE_ADMOB_APP_ID", &LaunchSettings::admobAppId, "AdMob app id"},
    {"--admob-interstitial-id", "LUMIVALE_ADMOB_INTERSTITIAL_ID",
     &LaunchSettings::admobInterstitialId, "AdMob interstitial unit id"},
    {"--admob-reward-id", "LUMIVALE_ADMOB_REWARD_ID", &LaunchSettings::admobRewardId,
     "AdMob rewarded video unit id"},
    {"--admob-banner-id", "LUMIVALE_ADMOB_BANNER_ID", &LaunchSettings::admobBannerId,
     "AdMob banner unit id"},
    {"--unity-game-id", "LUMIVALE_UNITY_GAME_ID", &LaunchSettings::unityGameId,
     "Unity Ads game id"},
    {"--font", "LUMIVALE_FONT", &LaunchSettings::font, "font file to use instead of Noto Sans CJK"},
    {"--lane-keys", "LUMIVALE_LANE_KEYS", &LaunchSettings::laneKeys,
     "keys of the four lanes, left to right (default D,F,J,K)"},
    {"--scene", nullptr, &LaunchSettings::scene, "start in this scene (e.g. rhythm-test)"},
    {"--clip", nullptr, &LaunchSettings::clip, "clip-test scene: only this clip, every sequence side by side"},
};

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

constexpr const char* kRenderScaleRange = "a number from 0.25 to 1";

bool ParseRenderScale(const std::string& text, double& out) {
    return ParseDouble(text, out) && out >= 0.25 && out <= 1;
}

bool ParseScreenshot(const std::string& text, ScreenshotRequest& out) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    out.file = text.substr(colon + 1);
    return ParseDouble(text.substr(0, colon), out.atSeconds) && out.atSeconds >= 0;
}
}  // namespace

ParseResult ParseLaunchSettings(int argc, const char* const* argv,
                                const char* (*getenv)(const char*)) {
    if (!getenv) getenv = [](const char* name) -> const char* { return std::getenv(name); };
    ParseResult result;
    LaunchSettings& s = result.settings;
    for (auto& f : kStringFlags)
        if (f.env)
            if (const char* v = getenv(f.env)) s.*f.field = v;

    auto fail = [&](std::string msg) {
        result.error = std::move(msg);
        return result;
    };
    if (const char* v = getenv("LUMIVALE_RENDER_SCALE"); v && !ParseRenderScale(v, s.renderScale))
        return fail(std::string("LUMIVALE_RENDER_SCALE must be ") + kRenderScaleRange);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInline = false;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        auto next = [&](std::string& out) {
            if (hasInline) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const StringFlag* sf = nullptr;
        for (auto& f : kStringFlags)
            if (arg == f.flag) sf = &f;
        double number = 0;
        if (sf) {
            if (!next(s.*sf->field)) return fail(arg + " needs a value");
        } else if (arg == "--help" || arg == "-h") {
            s.showHelp = true;
        } else if (arg == "--headless") {
            s.headless = true;
        } else if (arg == "--autoplay") {
            s.autoplayAccuracy = 1.0;
            if (hasInline && (!ParseDouble(value, number) || number < 0 || number > 1))
                return fail("--autoplay=ACC needs an accuracy from 0 to 1");
            if (hasInline) s.autoplayAccuracy = number;
        } else if (arg == "--auto-controls") {
            s.autoControls = hasInline ? value : std::string();
        } else if (arg == "--seconds" || arg == "--step" || arg == "--audio-offset" ||
                   arg == "--song" || arg == "--seed" || arg == "--disco-at") {
            std::string v;
            if (!next(v) || !ParseDouble(v, number)) return fail(arg + " needs a number");
            if (arg == "--seconds") {
                if (number < 0) return fail("--seconds must not be negative");
                s.quitAfterSeconds = number;
            } else if (arg == "--step") {
                if (number <= 0 || number > 1) return fail("--step must be in (0, 1] seconds");
                s.headlessStep = number;
            } else if (arg == "--audio-offset") {
                s.audioOffsetMs = number;
                s.audioOffsetGiven = true;
            } else if (arg == "--song") {
                if (number != 1 && number != 2 && number != 3)
                    return fail("--song must be 1, 2 or 3");
                s.song = static_cast<int>(number);
                s.songGiven = true;
            } else if (arg == "--disco-at") {
                if (number < 0) return fail("--disco-at must not be negative");
                s.discoAt = number;
            } else {
                if (number < 0) return fail("--seed must not be negative");
                s.seed = static_cast<uint64_t>(number);
            }
        } else if (arg == "--render-scale") {
            std::string v;
            if (!next(v) || !ParseRenderScale(v, s.renderScale))
                return fail(std::string("--render-scale needs ") + kRenderScaleRange);
        } else if (arg == "--screenshot") {
            std::string v;
            ScreenshotRequest req;
            if (!next(v) || !ParseScreenshot(v, req)) return fail("--screenshot needs T:FILE");
            s.screenshots.push_back(req);
        } else {
            return fail("unknown option " + arg + " (try --help)");
        }
    }
    return result;
}

std::string LaunchHelpText() {
    std::string text =
        "Usage: lumivale [options]\n"
        "  --headless              run without window or sound, on a virtual clock\n"
        "  --seconds N             quit after N seconds of game time\n"
        "  --screenshot T:FILE     write a PNG screenshot at game time T (repeatable)\n"
        "  --step S                headless frame step in seconds (default 0.016667)\n"
        "  --scene NAME            start in this scene (e.g. rhythm-test)\n"
        "  --song N                song of the rhythm-test or cast-test scene (1, 2 or 3)\n"
        "  --disco-at T            cast-test: the disco lights start at T seconds (default 8)\n"
        "  --autoplay[=ACC]        play notes automatically, perfectly or with accuracy ACC (0..1)\n"
        "  --seed N                random seed of the autoplayer\n"
        "  --audio-offset MS       shift the song clock by MS milliseconds\n"
        "  --render-scale S        draw the world at S (0.25..1) of its resolution, at most "
        "1920x1080\n"
        "                          (env LUMIVALE_RENDER_SCALE)\n"
        "  --auto-controls[=LIST]  press the game's controls by themselves; LIST of\n"
        "                          opening=skip|watch, continue=yes|no, quit=yes|no\n";
    for (auto& f : kStringFlags) {
        if (std::string(f.flag) == "--scene") continue;
        std::string line = "  " + std::string(f.flag) + " VALUE";
        line.resize(std::max<size_t>(line.size() + 1, 34), ' ');
        text += line + f.help;
        if (f.env) text += std::string(" (env ") + f.env + ")";
        text += "\n";
    }
    text += "  --help                  this text\n";
    return text;
}
