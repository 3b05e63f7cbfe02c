#include "engine/core/Time.h"

namespace engine {
namespace {
struct State {
    double delta = 0, unscaledDelta = 0, seconds = 0, unscaledSeconds = 0;
    float scale = 1;
    int64_t frames = 0;
};
State gTime;
}  // namespace

float Time::DeltaTime() {
    return static_cast<float>(gTime.delta);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(gTime.unscaledDelta);
}
float Time::TimeScale() {
    return gTime.scale;
}
void Time::SetTimeScale(float scale) {
    gTime.scale = scale < 0 ? 0 : scale;
}
double Time::Seconds() {
    return gTime.seconds;
}
double Time::UnscaledSeconds() {
    return gTime.unscaledSeconds;
}
int64_t Time::FrameCount() {
    return gTime.frames;
}

void Time::BeginFrame(double unscaledDelta) {
    gTime.unscaledDelta = unscaledDelta;
    gTime.delta = unscaledDelta * gTime.scale;
    gTime.unscaledSeconds += unscaledDelta;
    gTime.seconds += gTime.delta;
    ++gTime.frames;
}

void Time::Reset() {
    gTime = State{};
}

}  // namespace engine
