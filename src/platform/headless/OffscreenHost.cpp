/*
 * Joins the stepped engine host, the SDL renderer and the screenshot schedule into one run. Run
 * repeats StepFrame until the quit time or a quit request, and each step advances the host before
 * taking the screenshots due at its new time. The constructor and destructor install and remove
 * the engine's global renderer and input, so the object must outlive any frame that uses them.
 */
#include "platform/headless/OffscreenHost.h"

#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform::headless {

OffscreenHost::OffscreenHost(const HostOptions& options)
    : options_(options), screenshots_(options.screenshots) {
    // A step of zero or less falls back to 60 frames per second.
    host_ = std::make_unique<engine::HeadlessHost>(options_.headlessStep > 0 ? options_.headlessStep
                                                                             : 1.0 / 60.0);
    // Must precede the renderer, which takes its size from Screen.
    engine::Screen::SetWindowSize(options_.width, options_.height);
    renderer_ = std::make_unique<platform::sdl::SdlRenderer>(
        engine::Screen::Width(), engine::Screen::Height(), options_.assetRoot,
        options_.renderScale);
    engine::RenderSystem::Install(renderer_.get());
    engine::Input::Install();
    for (const auto& e : options_.scriptedInput) engine::Input::Enqueue(e);
}

OffscreenHost::~OffscreenHost() {
    engine::RenderSystem::Uninstall();
    engine::Input::Uninstall();
    // Scenes go before the renderer, so nothing drawn outlives what draws it.
    host_.reset();
    renderer_.reset();
}

double OffscreenHost::QuitTime() const {
    // A negative time counts as 0, which still gives one frame in Run.
    if (options_.quitAfterSeconds) return std::max(0.0, *options_.quitAfterSeconds);
    if (auto last = screenshots_.LastTime()) return *last;
    return HostOptions::kDefaultHeadlessSeconds;
}

void OffscreenHost::StepFrame() {
    host_->StepFrame();
    screenshots_.TakeDue(host_->Now());
}

int OffscreenHost::Run() {
    if (options_.onStart) options_.onStart();
    double end = QuitTime();
    if (!options_.quitAfterSeconds && options_.screenshots.empty())
        engine::Log::Write("headless: no --seconds given, stopping after " + std::to_string(end) +
                           " s");
    // At least one frame, so a run of 0 seconds still draws (and may be captured).
    do {
        // The small tolerance absorbs rounding: if 60 steps of 1/60 s add up to just under 1.0, no
        // 61st frame is run.
        StepFrame();
    } while (host_->Now() < end - 1e-9 && !engine::FrameLoop::QuitRequested());
    screenshots_.Finish();
    if (options_.onShutdown) options_.onShutdown();
    return screenshots_.Failed() ? 1 : 0;
}

}  // namespace platform::headless
