#include "engine/core/Time.h"

namespace engine {
namespace {
struct State {
    double delta = 0, unscaledDelta = 0, realDelta = 0, seconds = 0, unscaledSeconds = 0,
           worldUnscaledSeconds = 0;
    float scale = 1;
    bool paused = false;      // this frame runs paused
    bool pauseAsked = false;  // from the next frame on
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
float Time::RealDeltaTime() {
    return static_cast<float>(gTime.realDelta);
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
double Time::WorldUnscaledSeconds() {
    return gTime.worldUnscaledSeconds;
}
bool Time::WorldPaused() {
    return gTime.paused;
}

bool Time::WorldPauseAsked() {
    return gTime.pauseAsked;
}
void Time::SetWorldPaused(bool paused) {
    gTime.pauseAsked = paused;
}
int64_t Time::FrameCount() {
    return gTime.frames;
}

void Time::BeginFrame(double unscaledDelta) {
    gTime.realDelta = unscaledDelta;
    gTime.unscaledSeconds += unscaledDelta;
    // The world's clocks add the same deltas in the same order whether or not a pause came
    // between them, so a paused run's world times equal an unpaused run's exactly.
    gTime.paused = gTime.pauseAsked;
    gTime.unscaledDelta = gTime.paused ? 0 : unscaledDelta;
    gTime.delta = gTime.unscaledDelta * gTime.scale;
    gTime.worldUnscaledSeconds += gTime.unscaledDelta;
    gTime.seconds += gTime.delta;
    ++gTime.frames;
}

void Time::Reset() {
    gTime = State{};
}

}  // namespace engine
