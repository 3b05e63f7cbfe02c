#include "engine/input/WindowFocus.h"

#include <cstdint>

#include "engine/core/Time.h"

namespace engine {
namespace {
int64_t gLostFrame = -1;  // the frame that sees the loss
}

void WindowFocus::ReportLost() {
    gLostFrame = Time::FrameCount() + 1;
}

bool WindowFocus::LostThisFrame() {
    return gLostFrame == Time::FrameCount();
}

void WindowFocus::Reset() {
    gLostFrame = -1;
}

}  // namespace engine
