/*
 * Registers a scene that plays one stage's song and reports a single line about it. Building the
 * scene reads the chart at once for the title and sets up the camera, playfield and driver. The
 * driver then loads the full song in the background, starts the player and sends the statistics to
 * the callback when the song ends. A load that throws in either step is caught and reported
 * through the same callback as an error line.
 */
#include "rhythm/RhythmTestScene.h"

#include <cstdio>
#include <exception>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/text/WorldLabel.h"
#include "rhythm/ComboDisplay.h"
#include "rhythm/Playfield.h"
#include "rhythm/SongLibrary.h"
#include "rhythm/SongPlayer.h"
#include "rhythm/Statistics.h"

namespace rhythm {

namespace {

// Loads the song in the background when the scene starts, plays it and reports the result when
// it ends.
class RhythmTestDriver : public engine::Component {
public:
    RhythmTestDriver(int stage, Playfield field, RhythmTestScene::ResultCallback onResult)
        : stage_(stage), field_(field), onResult_(std::move(onResult)) {}

protected:
    // Nobody awaits the task, so LoadAndPlay has to catch load errors itself for them to be
    // reported.
    void Start() override { LoadAndPlay().Forget(); }
    // Esc leaves the test at once, in a window as headless.
    void Update() override {
        if (engine::Input::GetKeyDown(engine::Key::Escape)) engine::FrameLoop::RequestQuit();
    }

private:
    engine::Task<void> LoadAndPlay() {
        // Taken before the wait, because the driver can be destroyed while the coroutine is
        // suspended. After the wait, members may be used only once this reference has been
        // checked; the error path uses just the local callback copy.
        engine::WeakRef<RhythmTestDriver> self(this);
        RhythmTestScene::ResultCallback onResult =
            onResult_;  // the scene may be gone after the wait
        SongItem song;
        try {
            song = co_await SongLibrary::LoadAsync(stage_);
        } catch (const std::exception& e) {
            // The result line carries the error; the log keeps it as detail only.
            engine::Log::Debug(std::string("rhythm-test: ") + e.what());
            onResult(std::string("rhythm-test: error: ") + e.what());
            co_return;
        }
        // If the driver is gone, the run ends here without a result line.
        if (!self) co_return;
        // Built now and captured by value, since the song is local to this coroutine and the
        // listener runs later. The score part is read only when the song finishes.
        const std::string head = "rhythm-test: stage " + std::to_string(stage_) + " notes " +
                                 std::to_string(song.chart->notes.size()) + " ";
        // Added before Play, so the end of the song cannot come before there is a listener.
        field_.player->onSongFinished.AddListener(
            [this, head] { onResult_(head + field_.statistics->ResultLine()); });
        // Cleared before playing, so the result line counts this song alone.
        field_.statistics->Reset();
        field_.combo->Reset();
        field_.player->Play(song);
    }

    int stage_;
    Playfield field_;
    RhythmTestScene::ResultCallback onResult_;
};

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed at once so that a program reading the output through a pipe, where stdout is usually
    // buffered, gets the line without delay.
    std::fflush(stdout);
}

// Runs when the scene is created, not when it is registered. If the chart cannot be read, the
// callback gets the error and the scene keeps only its camera, with no playfield or driver.
void Build(engine::Scene& scene, int stage, const RhythmTestScene::ResultCallback& onResult) {
    auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0.08f, 0.05f, 0.16f, 1});
    SongItem song;
    try {
        song =
            SongLibrary::LoadChartOnly(stage);  // the title now; the music loads in the background
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("rhythm-test: ") + e.what());
        onResult(std::string("rhythm-test: error: ") + e.what());
        return;
    }
    auto& root = scene.CreateObject("Rhythm Test");
    Playfield field = Playfield::Build(&root);
    auto& title = engine::SceneObject::Create("Title", &root);
    title.transform.SetPosition({-5.2f, 4.3f, 0});
    auto& label = title.AddComponent<engine::WorldLabel>("Stage " + std::to_string(stage) + "  " +
                                                         song.Title());
    label.SetSize(7, 0.8f);
    label.SetFontSize(0.45f);
    label.SetHorizontalAlignment(engine::HorizontalAlignment::Left);
    // Added once the playfield is complete, as the driver keeps its own copy of the struct's
    // pointers.
    root.AddComponent<RhythmTestDriver>(stage, field, onResult);
}

}  // namespace

void RhythmTestScene::Register(int stage, ResultCallback onResult) {
    // An empty std::function throws when called, so the default is put in before the callback is
    // captured.
    if (!onResult) onResult = PrintLine;
    // Stage and callback are captured by value because the scene is built after this function may
    // have returned.
    engine::SceneManager::RegisterScene(
        kName, [stage, onResult](engine::Scene& scene) { Build(scene, stage, onResult); });
}

// Adds one second of margin to the song's length: 60 s gives 61. Since a readable song gives at
// least that second, 0 can stand for failure.
double RhythmTestScene::SecondsNeeded(int stage) {
    try {
        return SongLibrary::LoadChartOnly(stage).Length() + 1.0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace rhythm
