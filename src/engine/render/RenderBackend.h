#pragma once
// What a drawing backend does for the engine: draw one frame's draw list. The SDL backend is the
// real one; tests may install a recorder.
namespace engine {

struct FrameDrawList;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the frame and shows it (or keeps it, off screen).
    virtual void Render(const FrameDrawList& frame) = 0;
};

// Draws every frame at the frame loop's render phase with the installed backend.
class RenderSystem {
public:
    // Installs `backend` (not owned) and the render hook; call again after an engine reset.
    static void Install(RenderBackend* backend);
    // Removes the hook and forgets the backend.
    static void Uninstall();
    // Builds the draw list and hands it to the backend now (what the hook does each frame).
    static void RenderNow();
    // The draw list of the last rendered frame.
    static const FrameDrawList& LastFrame();
};

}  // namespace engine
