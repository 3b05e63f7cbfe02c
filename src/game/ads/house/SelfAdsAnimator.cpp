/*
 * Turns the bytes of a house ad into textures and sprites and steps an image through them. Init
 * has the picture decoded on a worker, then fills both lists in parallel, so that Animate finds a
 * frame's sprite and its delay under one index. The sprite list is also the sign of readiness:
 * while it is empty, StartAnimation does nothing and a run in progress ends at its next check.
 * Hiding the object ends a run too, and someone must call StartAnimation again after it is shown.
 */
#include "game/ads/house/SelfAdsAnimator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/render/UIImage.h"
#include "engine/task/BackgroundTask.h"
#include "engine/task/Waits.h"
#include "game/ads/house/SelfAd.h"
#include "platform/image/GifDecoder.h"
#include "platform/image/StillImageDecoder.h"

namespace {

// Ignores letter case: "Ad.GIF" counts as a GIF. The length test comes first because size() - 4
// would wrap around for a shorter path and compare would throw.
bool IsGifPath(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".gif") == 0;
}

using Decoded = std::shared_ptr<platform::DecodedImage>;

// Decodes on a background worker; the bytes are copied so the worker shares nothing.
engine::Task<Decoded> DecodeInBackground(Nembra::Bytes bytes, bool gif) {
    // The bytes sit behind a shared pointer because std::function copies its callable; a copy of
    // the lambda then copies the pointer, not the picture.
    auto shared = std::make_shared<const Nembra::Bytes>(std::move(bytes));
    std::function<Decoded()> work = [shared, gif] {
        return std::make_shared<platform::DecodedImage>(
            gif ? platform::GifDecoder::Decode(shared->data(), shared->size())
                : platform::StillImageDecoder::Decode(shared->data(), shared->size()));
    };
    return engine::RunInBackground<Decoded>(std::move(work));
}

}  // namespace

engine::UIImage* SelfAdsAnimator::image() {
    if (!_image) _image = engine::WeakRef<engine::UIImage>(GetComponent<engine::UIImage>());
    return _image.Get();
}

// Example: 0.0625 s gives 62.5, which is cut to 62 and returned as 0.062 s.
double SelfAdsAnimator::WaitSeconds(float delay) {
    return std::trunc(static_cast<double>(delay) * 1000.0) / 1000.0;
}

engine::Task<SelfAdsAnimator*> SelfAdsAnimator::Init(std::shared_ptr<SelfAd> ad) {
    engine::WeakRef<SelfAdsAnimator> self(this);
    sprites.clear();
    if (!ad || ad->imagePath.empty()) throw std::invalid_argument("house ad has no picture path");
    bool gif = IsGifPath(ad->imagePath);
    auto decoding = DecodeInBackground(ad->data, gif);
    Decoded decoded = co_await decoding;
    if (!self) throw std::runtime_error("house ad animator destroyed while decoding");
    if (!decoded->Ok())
        throw std::runtime_error("house ad picture cannot be decoded: " + ad->imagePath);

    // Cleared only now, after decoding, and refilled together with the sprites; the two lists must
    // keep the same length and order.
    textures.clear();
    for (auto& frame : decoded->frames) {
        auto texture =
            engine::Texture::Create(decoded->width, decoded->height, std::move(frame.argb));
        textures.push_back({texture, static_cast<float>(frame.delaySeconds)});
        engine::Sprite sprite = engine::Sprite::FromFile(texture->Path());
        sprite.pivot = {0, 0};
        sprites.push_back(sprite);
    }
    loopCount = decoded->loopCount;
    // The record is shared: every holder sees the GIF's own size from now on.
    if (gif) {
        ad->width = decoded->width;
        ad->height = decoded->height;
    }
    Show(0);
    co_return this;
}

// An index past the end is ignored, so Init may ask for frame 0 even when decoding gave no frames.
void SelfAdsAnimator::Show(size_t frame) {
    if (engine::UIImage* img = image(); img && frame < sprites.size())
        img->SetSprite(sprites[frame]);
}

void SelfAdsAnimator::StartAnimation() {
    // One run at a time: a second start while one runs would double the speed.
    if (animating_ || sprites.empty()) return;
    Animate().Forget();
}

// A pass is counted when the index wraps past the last frame. With 3 frames and a loopCount of 2,
// a run from frame 0 shows 0, 1, 2, 0, 1, 2 and stops with the index back at 0. A run that starts
// at frame 1 has a shorter first pass.
engine::Task<void> SelfAdsAnimator::Animate() {
    engine::WeakRef<SelfAdsAnimator> self(this);
    animating_ = true;
    int32_t passes = 0;
    while ((loopCount == 0 || passes < loopCount) && IsActiveAndEnabled() && !sprites.empty()) {
        // The index is a public field and outlives a run, and Init may have put in a shorter list
        // during a wait.
        if (currentFrame < 0 || static_cast<size_t>(currentFrame) >= sprites.size())
            currentFrame = 0;
        Show(static_cast<size_t>(currentFrame));
        co_await engine::WaitForSeconds(
            WaitSeconds(textures[static_cast<size_t>(currentFrame)].delay));
        if (!self) co_return;
        if (++currentFrame >= static_cast<int32_t>(sprites.size())) {
            currentFrame = 0;
            ++passes;
        }
    }
    animating_ = false;
}
