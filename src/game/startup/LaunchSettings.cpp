/*
 * Builds the run's settings from environment variables and the command line, and writes the help
 * text. ParseLaunchSettings takes the variables first, then walks the arguments, whose values
 * replace them, and last checks the merged text values and the rules between flags. The first
 * problem found ends the parse with an error text. The table kStringFlags drives the text settings
 * through these steps and in LaunchHelpText; numeric and on-off flags have branches and help lines
 * of their own.
 */
#include "game/startup/LaunchSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "platform/services/UrlOpener.h"
#include "rhythm/RhythmSettings.h"

namespace {
// One text setting, filled by a flag or, where env is not null, by a variable. The member pointer
// names the LaunchSettings field that receives it, so one row serves the variable lookup, the
// argument, the check and the help line.
struct StringFlag {
    const char* flag;
    const char* env;
    std::string LaunchSettings::*field;
    const char* help;
    const char* placeholder = "VALUE";
    // Checks a value (never empty); returns what is wrong, or nullptr.
    const char* (*check)(const std::string&) = nullptr;
};

// A check returns the end of a sentence: the parser puts the flag or variable that supplied the
// value in front, as in "--lane-keys needs four different key names".
const char* CheckWebUrl(const std::string& value) {
    return platform::UrlOpener::IsWebUrl(value) ? nullptr
                                                : "needs an http:// or https:// URL with a host";
}
const char* CheckLaneKeys(const std::string& value) {
    return rhythm::RhythmSettings::AreLaneKeys(value)
               ? nullptr
               : "needs four different key names, e.g. D,F,J,K";
}

// Row order is the order of the help lines and decides which of several bad values is reported
// first. The parser identifies a row by its address, so loops that record a row must take it by
// reference.
const StringFlag kStringFlags[] = {
    {"--ads-server", "LUMIVALE_ADS_SERVER", &LaunchSettings::adsServer, "base URL of the ad server",
     "URL", CheckWebUrl},
    {"--check-url", "LUMIVALE_CHECK_URL", &LaunchSettings::checkUrl,
     "URL of the connectivity-check file", "URL", CheckWebUrl},
    {"--share-host", "LUMIVALE_SHARE_HOST", &LaunchSettings::shareHost, "host of the share link",
     "HOST"},
    {"--admob-app-id", "LUMIVALE_ADMOB_APP_ID", &LaunchSettings::admobAppId, "AdMob app id", "ID"},
    {"--admob-interstitial-id", "LUMIVALE_ADMOB_INTERSTITIAL_ID",
     &LaunchSettings::admobInterstitialId, "AdMob interstitial unit id", "ID"},
    {"--admob-reward-id", "LUMIVALE_ADMOB_REWARD_ID", &LaunchSettings::admobRewardId,
     "AdMob rewarded video unit id", "ID"},
    {"--admob-banner-id", "LUMIVALE_ADMOB_BANNER_ID", &LaunchSettings::admobBannerId,
     "AdMob banner unit id", "ID"},
    {"--unity-game-id", "LUMIVALE_UNITY_GAME_ID", &LaunchSettings::unityGameId, "Unity Ads game id",
     "ID"},
    {"--font", "LUMIVALE_FONT", &LaunchSettings::font, "font file to use instead of Noto Sans CJK",
     "FILE"},
    {"--lane-keys", "LUMIVALE_LANE_KEYS", &LaunchSettings::laneKeys,
     "keys of the four lanes (default D,F,J,K)", "KEYS", CheckLaneKeys},
    {"--scene", nullptr, &LaunchSettings::scene, "start in this scene (e.g. rhythm-test)", "NAME"},
    {"--clip", nullptr, &LaunchSettings::clip,
     "clip-test scene: only this clip, every sequence side by side", "NAME"},
    {"--ad-calls", nullptr, &LaunchSettings::adCalls, "ads-test: ad calls at game times",
     "\"T:CALL,...\""},
};

// Bounds of the numeric flags: beyond them a run would hang or make no sense.
constexpr double kMinStep = 0.0001, kMaxStep = 1;  // seconds
// The error messages and the help spell out these limits, and those of the step, as plain text;
// change the wording along with the number.
constexpr double kMaxAudioOffsetMs = 1000;
constexpr double kMaxAutoplaySpreadMs = 1000;

// The whole text must be a number: for "1.5x" strtod stops at the x and the result is false. Empty
// text is refused first, because strtod would leave end on the terminator and it would pass as 0.
// "inf" and "nan" do parse, so callers test the range or finiteness themselves. out may be
// overwritten even on failure.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

constexpr const char* kRenderScaleRange = "a number from 0.25 to 1";

// NaN fails both comparisons, so it is refused like a number out of range.
bool ParseRenderScale(const std::string& text, double& out) {
    return ParseDouble(text, out) && out >= 0.25 && out <= 1;
}

bool ParseScreenshot(const std::string& text, ScreenshotRequest& out) {
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    out.file = text.substr(colon + 1);
    return ParseDouble(text.substr(0, colon), out.atSeconds) && out.atSeconds >= 0;
}

bool EndsWithPng(const std::string& file) {
    if (file.size() < 4) return false;
    std::string tail = file.substr(file.size() - 4);
    // Any letter case passes, so "shot.PNG" is accepted. The cast to unsigned char is needed
    // because tolower is undefined for negative values, which bytes of a UTF-8 name can be.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// What is wrong with a screenshot's file name, or an empty text. The folder must already exist:
// a typing error must not create folders, and a run must not fail only at its end.
std::string ScreenshotFileProblem(const std::string& file) {
    namespace fs = std::filesystem;
    // With an error code the file queries return false on failure instead of throwing.
    std::error_code ec;
    const fs::path path(file);
    // The slash test also catches a folder that does not exist yet, which is_directory would miss.
    if (file.back() == '/' || fs::is_directory(path, ec))
        return file + " names a folder; give a file name ending in .png";
    if (!EndsWithPng(file)) return file + " does not end in .png (screenshots are PNG images)";
    // A bare name such as "shot.png" has no parent path and goes to the working directory.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    return {};
}

// The finite test matters: infinity equals its own floor.
bool IsWholeNumber(double v) {
    return std::isfinite(v) && v == std::floor(v);
}
}  // namespace

ParseResult ParseLaunchSettings(int argc, const char* const* argv,
                                const char* (*getenv)(const char*)) {
    // Null means the process's own environment; a caller may pass another lookup instead.
    if (!getenv) getenv = [](const char* name) -> const char* { return std::getenv(name); };
    ParseResult result;
    LaunchSettings& s = result.settings;
    // Where each string value came from, so a message names what the user has to change.
    std::map<const StringFlag*, std::string> origin;
    for (auto& f : kStringFlags)
        if (f.env)
            if (const char* v = getenv(f.env); v && *v) {  // an empty variable counts as unset
                s.*f.field = v;
                origin[&f] = f.env;
            }

    // Returns a copy of the result with the error set; settings read before the problem stay in
    // it.
    auto fail = [&](std::string msg) {
        result.error = std::move(msg);
        return result;
    };
    // Checked at once, unlike the table's values, which wait until the arguments have been read.
    if (const char* v = getenv("LUMIVALE_RENDER_SCALE"); v && !ParseRenderScale(v, s.renderScale))
        return fail(std::string("LUMIVALE_RENDER_SCALE must be ") + kRenderScaleRange);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasInline = false;
        // Only the first '=' splits, so "--clip=a=b" gives the flag "--clip" and the value "a=b".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        // Fetches the current flag's value: the part after '=' if there was one, otherwise the
        // next argument, which it consumes by advancing the loop's index. Call it once per flag;
        // false means the command line has ended.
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
            // The value goes straight into the field, over anything the environment put there. An
            // empty one, as in "--font=", is an error, not a way to unset it.
            if (!next(s.*sf->field) || (s.*sf->field).empty())
                return fail(arg + " needs a value (" + sf->placeholder + ")");
            origin[sf] = arg;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option elsewhere is still reported.
            s.showHelp = true;
        } else if (arg == "--headless") {
            s.headless = true;
        } else if (arg == "--verbose") {
            s.verbose = true;
        } else if (arg == "--autoplay") {
            // A bare --autoplay keeps this rate of 1.
            double rate = 1.0;
            if (hasInline && !rhythm::RhythmSettings::ParseAutoplay(value, rate))
                return fail("--autoplay=RATE needs a hit rate from 0 to 1");
            // "--autoplay 0.5" would leave 0.5 as a stray word: say how to write it.
            if (!hasInline && i + 1 < argc && ParseDouble(argv[i + 1], number))
                return fail(std::string("--autoplay takes its hit rate after '=': --autoplay=") +
                            argv[i + 1]);
            s.autoplayHitRate = rate;
        } else if (arg == "--auto-controls") {
            // An empty text means the flag was given without options; an unset field means it was
            // not given. CheckGameSettings parses the text later.
            s.autoControls = hasInline ? value : std::string();
        } else if (arg == "--seconds" || arg == "--step" || arg == "--audio-offset" ||
                   arg == "--song" || arg == "--seed" || arg == "--autoplay-spread" ||
                   arg == "--disco-at") {
            std::string v;
            // The finite test keeps out "nan", which would slip through the plain less-than checks
            // below.
            if (!next(v) || !ParseDouble(v, number) || !std::isfinite(number))
                return fail(arg + " needs a number");
            if (arg == "--seconds") {
                if (number < 0) return fail("--seconds must not be negative");
                s.quitAfterSeconds = number;
            } else if (arg == "--step") {
                if (!(number >= kMinStep && number <= kMaxStep))
                    return fail("--step must be from 0.0001 to 1 seconds (got " + v + ")");
                s.headlessStep = number;
            } else if (arg == "--audio-offset") {
                if (std::abs(number) > kMaxAudioOffsetMs)
                    return fail("--audio-offset must be from -1000 to 1000 ms (got " + v + ")");
                s.audioOffsetMs = number;
                s.audioOffsetGiven = true;
            } else if (arg == "--autoplay-spread") {
                if (number < 0 || number > kMaxAutoplaySpreadMs)
                    return fail("--autoplay-spread must be from 0 to 1000 ms (got " + v + ")");
                s.autoplaySpreadMs = number;
            } else if (arg == "--song") {
                // Compared before the cast, so 2.5 is refused instead of being cut to 2.
                if (number != 1 && number != 2 && number != 3)
                    return fail("--song must be 1, 2 or 3");
                s.song = static_cast<int>(number);
                // ConfigureGame hands the song to the cast test only when this is set.
                s.songGiven = true;
            } else if (arg == "--disco-at") {
                if (number < 0) return fail("--disco-at must not be negative");
                s.discoAt = number;
            } else {
                // Only --seed is left here; a flag added to the list above needs its own branch
                // before this one.
                if (number < 0 || !IsWholeNumber(number))
                    return fail("--seed needs a whole number, 0 or more");
                s.seed = static_cast<uint64_t>(number);
            }
        } else if (arg == "--render-scale") {
            std::string v;
            if (!next(v) || !ParseRenderScale(v, s.renderScale))
                return fail(std::string("--render-scale needs ") + kRenderScaleRange);
        } else if (arg == "--screenshot") {
            std::string v;
            ScreenshotRequest req;
            if (!next(v) || !ParseScreenshot(v, req))
                return fail("--screenshot needs T:FILE (seconds, a colon, a .png file)");
            if (std::string problem = ScreenshotFileProblem(req.file); !problem.empty())
                return fail("--screenshot: " + problem);
            s.screenshots.push_back(req);
        } else {
            return fail("unknown option " + arg + " (try --help)");
        }
    }
    // Runs after the loop so that only the value that won is judged: a bad lane-key variable does
    // no harm when --lane-keys replaces it with a good one. The origin names the source of that
    // value.
    for (auto& f : kStringFlags) {
        const std::string& v = s.*f.field;
        if (f.check && !v.empty())
            if (const char* problem = f.check(v)) return fail(origin[&f] + " " + problem);
    }
    // Checked last because the two flags may come in either order.
    if (s.autoplaySpreadMs > 0 && !s.autoplayHitRate)
        return fail("--autoplay-spread needs --autoplay");
    return result;
}

namespace {
// One help line: the flag and its placeholder in a column wide enough for the longest.
void AddHelpLine(std::string& text, const std::string& left, const std::string& help) {
    constexpr size_t kColumn = 32;
    std::string line = "  " + left;
    // Pads to column 32 but keeps at least two spaces: "  --help" grows from 8 to 32 characters,
    // while a line already 31 long becomes 33.
    line.resize(std::max(line.size() + 2, kColumn), ' ');
    text += line + help + "\n";
}
}  // namespace

std::string LaunchHelpText() {
    std::string text = "Usage: lumivale [options]\n\nRuns and tests:\n";
    // Written by hand, apart from the parser's branches, so a new run flag needs its line here as
    // well.
    const std::pair<const char*, const char*> runFlags[] = {
        {"--headless", "run without window or sound, on a virtual clock"},
        {"--seconds N", "quit after N seconds of game time"},
        {"--screenshot T:FILE", "write a .png screenshot at game time T (repeatable)"},
        {"--step S", "headless frame step, 0.0001 to 1 seconds (default 0.016667)"},
        {"--scene NAME", "start in this scene (rhythm-test, clip-test, ads-test, cast-test)"},
        {"--song N", "song of the rhythm-test or cast-test scene (1, 2 or 3)"},
        {"--disco-at T", "cast-test: the disco lights start at T seconds (default 8)"},
        {"--autoplay[=RATE]", "play the notes by themselves: all, or each with chance RATE"},
        {"--autoplay-spread MS", "autoplay timing: normal spread, deviation MS (0 to 1000)"},
        {"--seed N", "random seed of the autoplayer"},
        {"--audio-offset MS", "shift the song clock by MS milliseconds (-1000 to 1000)"},
        {"--verbose", "print debug detail too (or LUMIVALE_LOG=debug)"},
        {"--help", "this text"},
    };
    for (auto& [flag, help] : runFlags) AddHelpLine(text, flag, help);
    text += "\nSettings (a flag, else its environment variable):\n";
    for (auto& f : kStringFlags) {
        // Already listed among the run flags, with the scene names.
        if (std::string(f.flag) == "--scene") continue;
        std::string help = f.help;
        if (f.env) help += std::string(" (") + f.env + ")";
        AddHelpLine(text, std::string(f.flag) + " " + f.placeholder, help);
    }
    // A numeric setting with no row in the table, so it gets its line here.
    AddHelpLine(text, "--render-scale S",
                "draw the world at S (0.25 to 1) of its resolution, at most 1920x1080 "
                "(LUMIVALE_RENDER_SCALE)");
    text += "\nControls:\n";
    AddHelpLine(text, "D F J K", "the four lanes, left to right (or click or tap a lane)");
    AddHelpLine(text, "arrow keys", "swipe notes (or drag in the arrow's direction)");
    AddHelpLine(text, "F11", "full screen on and off");
    AddHelpLine(text, "Esc", "leave the rhythm test");
    text +=
        "\nExit codes:\n"
        "  0  the run ended normally\n"
        "  1  the run failed (no window, a screenshot not written, a song not readable)\n"
        "  2  a bad command line or setting\n";
    return text;
}
