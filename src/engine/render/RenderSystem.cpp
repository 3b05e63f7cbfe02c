/*
 * Ties the draw-list builder to the installed backend through one render-phase hook. A single
 * frame list is refilled on each render, so a reference from LastFrame shows the newest frame, not
 * a snapshot.
 */
#include "engine/core/FrameLoop.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {
struct State {
    RenderBackend* backend = nullptr;
    int hook = 0;
    FrameDrawList frame;
};
State& S() {
    static auto& s = *new State;
    return s;
}
}  // namespace

void RenderSystem::Install(RenderBackend* backend) {
    // Drops an earlier hook first, so repeated installs never render twice per frame.
    Uninstall();
    S().backend = backend;
    S().hook = FrameLoop::AddHook(FramePhase::Render, [] { RenderNow(); });
}

void RenderSystem::Uninstall() {
    if (S().hook) FrameLoop::RemoveHook(S().hook);
    S().hook = 0;
    S().backend = nullptr;
}

void RenderSystem::RenderNow() {
    // Built even with no backend, so LastFrame still gets filled.
    DrawListBuilder::Build(S().frame);
    if (S().backend) S().backend->Render(S().frame);
}

const FrameDrawList& RenderSystem::LastFrame() {
    return S().frame;
}

}  // namespace engine
