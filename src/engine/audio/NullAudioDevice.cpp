/*
 * Paces the mixer by a clock instead of a sound card. Pump turns the time passed since an anchor
 * into a frame count and renders up to it into a scratch buffer nobody hears. FramesAt maps host
 * time from the same anchor, so voices and clock agree.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Time.h"

namespace engine {

// Anchors at the mixer's present count, so a device that replaces another has no backlog to
// render.
NullAudioDevice::NullAudioDevice(Mixer& mixer, NowFunction now, std::string clockName)
    : mixer_(mixer),
      now_(now ? std::move(now) : NowFunction([] { return Time::UnscaledSeconds(); })),
      clockName_(std::move(clockName)),
      scratch_(static_cast<size_t>(BUFFER_FRAMES) * AudioFormat::CHANNELS),
      anchorFrames_(mixer.RenderedFrames()),
      anchorTime_(now_()),
      lastTime_(anchorTime_) {}

std::string NullAudioDevice::Describe() const {
    return "null audio device (no sound, clock on " + clockName_ + "), 48000 Hz, 2 channels";
}

int64_t NullAudioDevice::FrameDue(double hostTime) const {
    return anchorFrames_ + std::llround((hostTime - anchorTime_) * AudioFormat::SAMPLE_RATE);
}

void NullAudioDevice::Pump() {
    double now = now_();
    if (now < lastTime_) {
        // Time went back: a new host. Continue the frame count from here on a fresh timeline.
        anchorFrames_ = mixer_.RenderedFrames();
        anchorTime_ = now;
    }
    lastTime_ = now;
    int64_t due = FrameDue(now);
    // With 600 frames due this renders 256, 256 and 88.
    while (mixer_.RenderedFrames() < due) {
        auto frames =
            static_cast<int>(std::min<int64_t>(BUFFER_FRAMES, due - mixer_.RenderedFrames()));
        mixer_.Render(scratch_.data(), frames);
    }
}

double NullAudioDevice::Now() {
    return now_();
}

// Pumps first, since a clock that went back moves the anchor used below.
double NullAudioDevice::FramesAt(double hostTime) {
    Pump();
    return static_cast<double>(anchorFrames_) + (hostTime - anchorTime_) * AudioFormat::SAMPLE_RATE;
}

}  // namespace engine
