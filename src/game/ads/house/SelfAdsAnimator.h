#pragma once
// Puts a house ad's picture on the UI image of its own object and plays it. Init decodes the
// picture off the main thread, once: a GIF becomes its frames with their delays and loop count,
// a PNG or JPEG one frame held for 1 second, once. StartAnimation then steps through the frames,
// waiting each frame's delay in game time, while the object is shown. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/task/Task.h"

namespace engine {
class UIImage;
}
class SelfAd;

class SelfAdsAnimator : public engine::Component {
public:
    struct Frame {
        std::shared_ptr<const engine::Texture> texture;
        float delay = 0;  // seconds
    };

    // Index of the frame the next step shows; StartAnimation does not reset it.
    int32_t currentFrame = 0;

    // Decodes `ad`'s picture and shows its first frame. A GIF's own size is written into the
    // record. Fails when the record has no picture path or the picture cannot be decoded, and
    // when the animator is destroyed meanwhile.
    engine::Task<SelfAdsAnimator*> Init(std::shared_ptr<SelfAd> ad);
    // Plays the frames while the object is active and the animator enabled: loopCount passes, or
    // endlessly for 0. Does nothing before Init has finished or while a run is still going.
    void StartAnimation();

    // The image on this object (looked up once).
    engine::UIImage* image();
    const std::vector<engine::Sprite>& Sprites() const { return sprites; }
    const std::vector<Frame>& Textures() const { return textures; }
    int32_t LoopCount() const { return loopCount; }
    // True while a run of StartAnimation has not ended.
    bool IsAnimating() const { return animating_; }

    // The wait after a frame: its delay truncated to whole milliseconds.
    static double WaitSeconds(float delay);

private:
    engine::Task<void> Animate();
    void Show(size_t frame);

    engine::WeakRef<engine::UIImage> _image;
    std::vector<engine::Sprite> sprites;
    std::vector<Frame> textures;
    int32_t loopCount = 0;
    bool animating_ = false;
};
