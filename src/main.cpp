// lumivale: parses flags, builds the host (window or headless) and runs the game.
#include <cstdio>

#include "engine/clip/ClipTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/ads/test/AdsTestScene.h"
#include "game/cast/CastTestScene.h"
#include "game/settings/GameSettings.h"
#include "game/startup/GameStartup.h"
#include "game/startup/LaunchSettings.h"
#include "game/startup/RuntimeInitializer.h"
#include "platform/HostOptions.h"
#include "platform/headless/audio/HeadlessAudio.h"
#include "platform/sdl/audio/SdlAudio.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/services/Paths.h"
#include "rhythm/RhythmTestScene.h"

namespace {
// Copies what the host needs from the parsed flags; window size, title and target frame rate keep
// their HostOptions defaults.
platform::HostOptions ToHostOptions(const LaunchSettings& s) {
    platform::HostOptions o;
    o.headless = s.headless;
    o.quitAfterSeconds = s.quitAfterSeconds;
    for (auto& shot : s.screenshots) o.screenshots.push_back({shot.atSeconds, shot.file});
    o.headlessStep = s.headlessStep;
    o.renderScale = static_cast<float>(s.renderScale);
    // Headless runs ignore the kept full-screen choice. GameSettings must be loaded before this
    // reads it.
    o.fullscreen = !s.headless && GameSettings::Current().fullScreen;
    return o;
}
}  // namespace

// Exit codes: 2 for a refused command line, otherwise the host's own code, or 1 when the host
// returned 0 but the game run failed. Every refusal comes before the host starts, so no audio or
// engine has to be shut down.
int main(int argc, char** argv) {
    ParseResult parsed = ParseLaunchSettings(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "lumivale: %s\n", parsed.error.c_str());
        return 2;
    }
    const LaunchSettings& settings = parsed.settings;
    if (settings.showHelp) {
        std::fputs(LaunchHelpText().c_str(), stdout);
        return 0;
    }
    if (settings.verbose) engine::Log::SetDebugEnabled(true);
    std::string error;
    // The second check runs only when the first passes, so `error` holds the message of the first
    // failure.
    if (!ApplyRhythmSettings(settings, error) || !CheckGameSettings(settings, error)) {
        std::fprintf(stderr, "lumivale: %s\n", error.c_str());
        return 2;
    }
    // An empty name passes and leaves the choice of the first scene to ConfigureGame.
    if (!settings.scene.empty() && settings.scene != rhythm::RhythmTestScene::kName &&
        settings.scene != engine::ClipTestScene::kName && settings.scene != AdsTestScene::kName &&
        settings.scene != CastTestScene::kName) {
        std::fprintf(
            stderr,
            "lumivale: unknown scene %s (try rhythm-test, clip-test, ads-test or cast-test)\n",
            settings.scene.c_str());
        return 2;
    }
    std::vector<ScheduledAdCall> adCalls;
    // Parsed this early so that a bad schedule is refused before the host starts; the calls also
    // set the length of a headless run below.
    if (!settings.adCalls.empty() && !ParseAdCalls(settings.adCalls, adCalls, error)) {
        std::fprintf(stderr, "lumivale: %s\n", error.c_str());
        return 2;
    }
    // `song` defaults to 1, so only songGiven can tell an explicit --song 1 from no flag. Without
    // --scene the flag is refused too.
    if (settings.songGiven && settings.scene != rhythm::RhythmTestScene::kName &&
        settings.scene != CastTestScene::kName) {
        std::fputs(
            "lumivale: --song needs a scene that plays it (--scene rhythm-test or cast-test)\n",
            stderr);
        return 2;
    }
    // The player's kept settings, under this launch's flags.
    GameSettings::Load(platform::Paths::ConfigDir(), settings);
    if (!settings.font.empty()) platform::sdl::FontLibrary::SetFontFile(settings.font);
    platform::HostOptions options = ToHostOptions(settings);
    // A headless rhythm test runs for as long as its song unless told otherwise.
    if (settings.scene == rhythm::RhythmTestScene::kName && settings.headless &&
        !options.quitAfterSeconds)
        options.quitAfterSeconds = rhythm::RhythmTestScene::SecondsNeeded(settings.song);
    // Each of these defaults applies only while no time is set, so --seconds wins, and after it
    // the first match. With no ad calls this one is skipped.
    if (settings.scene == AdsTestScene::kName && settings.headless && !options.quitAfterSeconds &&
        !adCalls.empty())
        options.quitAfterSeconds = AdsTestScene::SecondsNeeded(adCalls);
    // A headless run with the auto controls ends by itself once the run is over.
    if (settings.autoControls && settings.headless && !options.quitAfterSeconds)
        options.quitAfterSeconds = 3600;
    // Comes after the auto-controls limit, so a headless cast-test run with --auto-controls gets
    // 3600 s rather than its own length.
    if (settings.scene == CastTestScene::kName && settings.headless && !options.quitAfterSeconds)
        options.quitAfterSeconds = CastTestScene::SecondsNeeded(
            settings.discoAt.value_or(CastTestScene::kDefaultDiscoAt),
            settings.songGiven ? std::optional<int>(settings.song) : std::nullopt);
    // The host resets the engine when it starts, so everything is registered from here.
    options.onStart = [&settings] {
        // Without a sound card the SDL device falls back to the silent null device by itself.
        if (settings.headless)
            platform::HeadlessAudio::Start();
        else
            platform::SdlAudio::Start();
        std::string firstScene = ConfigureGame(settings);
        // Runs before the load because a scene builder such as the splash's translates its text
        // while building.
        RuntimeInitializer::RunBeforeSceneLoad();
        engine::SceneManager::LoadSceneNow(firstScene);
    };
    // Here and in onStart `settings` is captured by reference. It refers to `parsed`, which lives
    // until main returns and so outlasts RunHost.
    options.onShutdown = [&settings] {
        if (settings.headless)
            platform::HeadlessAudio::Stop();
        else
            platform::SdlAudio::Stop();
    };
    const int hostCode = platform::RunHost(options);
    return hostCode != 0 ? hostCode : GameRunFailed() ? 1 : 0;
}
