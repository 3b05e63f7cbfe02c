#include "engine/clip/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/clip/ClipLibrary.h"
#include "engine/clip/ClipPose.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {
// Virtual-clock steps are float deltas summed in double: a frame boundary hit exactly may land a
// hair short of it. A millionth of a frame absorbs that without moving any real boundary.
constexpr double kFrameEpsilon = 1e-6;
}  // namespace

bool ClipPlayer::Load(const std::string& clipName) {
    return Load(ClipLibrary::Get(clipName));
}

bool ClipPlayer::Load(std::shared_ptr<const ClipData> clip) {
    if (!clip) return false;
    if (std::string error = clip->Validate(); !error.empty()) {
        Log::Write("clip: cannot use " + (clip->source.empty() ? clip->name : clip->source) + ": " +
                   error);
        return false;
    }
    DestroyParts();
    clip_ = std::move(clip);
    order_ = ClipPose::EvaluationOrder(*clip_);
    BuildParts();
    GotoAndStop(clip_->sequences.front().name, 0);
    return true;
}

void ClipPlayer::BuildParts() {
    parts_.reserve(clip_->parts.size());
    for (const ClipPart& part : clip_->parts) {
        auto& object = SceneObject::Create(part.name, &Owner());
        auto& renderer = object.AddComponent<SpriteRenderer>(part.sprite);
        renderer.SetSortingOrder(sortingOrder);
        renderer.SetSortingLayerName(sortingLayer);
        parts_.emplace_back(renderer);
    }
    appliedOrder_ = sortingOrder;
    appliedLayer_ = sortingLayer;
}

void ClipPlayer::DestroyParts() {
    // Hidden at once: destruction waits for the end of the frame, the old figure must not be drawn
    // beside the new one meanwhile.
    for (auto& part : parts_)
        if (SpriteRenderer* r = part.Get()) {
            r->Owner().SetActive(false);
            SceneObject::Destroy(&r->Owner());
        }
    parts_.clear();
    clip_.reset();
    sequence_ = -1;
    currentSequence_.clear();
    frame_ = 0;
    playing_ = false;
}

void ClipPlayer::OnDestroy() {
    // The part objects are children: they go with the object. Alone, the player takes them along.
    if (!Owner().IsDestroyRequested()) DestroyParts();
    parts_.clear();
}

int ClipPlayer::SequenceIndexOrLog(std::string_view sequence) const {
    if (!clip_) {
        Log::Write("clip: no clip loaded on " + Owner().Name() + ", cannot play \"" +
                   std::string(sequence) + "\"");
        return -1;
    }
    int index = clip_->FindSequence(sequence);
    if (index < 0)
        Log::Write("clip " + clip_->name + ": no sequence \"" + std::string(sequence) + "\"");
    return index;
}

void ClipPlayer::Play(std::string_view sequence) {
    int index = SequenceIndexOrLog(sequence);
    if (index < 0) {
        playing_ = false;
        return;
    }
    sequence_ = index;
    currentSequence_ = clip_->sequences[index].name;
    playing_ = true;
    elapsed_ = 0;
    stepsShown_ = 0;
    playFrame_ = Time::FrameCount();
    ShowFrame(0, true);
    // A one-frame sequence played once is over as soon as it shows.
    if (loopMode == ClipLoopMode::Once && FrameCount() == 1) playing_ = false;
}

void ClipPlayer::Stop() {
    playing_ = false;
}

void ClipPlayer::GotoAndStop(std::string_view sequence, int frame) {
    int index = SequenceIndexOrLog(sequence);
    if (index < 0) return;
    bool changed = index != sequence_;
    sequence_ = index;
    currentSequence_ = clip_->sequences[index].name;
    playing_ = false;
    int target = std::clamp(frame, 0, FrameCount() - 1);
    ShowFrame(target, changed || target != frame_);
}

int ClipPlayer::FrameCount() const {
    if (!clip_ || sequence_ < 0) return 0;
    return clip_->sequences[sequence_].frameCount;
}

void ClipPlayer::GotoFrame(int frame) {
    if (!clip_ || sequence_ < 0) return;
    int target = std::clamp(frame, 0, FrameCount() - 1);
    // Playing on from the start of that frame.
    elapsed_ = target / static_cast<double>(clip_->frameRate);
    stepsShown_ = target;
    playFrame_ = Time::FrameCount();
    ShowFrame(target, target != frame_);
    if (playing_ && loopMode == ClipLoopMode::Once && target == FrameCount() - 1) playing_ = false;
}

std::vector<std::string> ClipPlayer::SequenceNames() const {
    std::vector<std::string> names;
    if (!clip_) return names;
    for (const ClipSequence& s : clip_->sequences) names.push_back(s.name);
    return names;
}

bool ClipPlayer::HasSequence(std::string_view sequence) const {
    return clip_ && clip_->FindSequence(sequence) >= 0;
}

void ClipPlayer::SetTint(Color color) {
    tint = color;
    ApplyTint();
}

void ClipPlayer::ApplyTint() {
    appliedTint_ = tint;
    if (!clip_ || pose_.size() != parts_.size()) return;
    for (size_t i = 0; i < parts_.size(); ++i)
        if (SpriteRenderer* r = parts_[i].Get())
            r->SetColor(tint.WithAlpha(tint.a * std::clamp(pose_[i].alpha, 0.0f, 1.0f)));
}

void ClipPlayer::SetSortingOrder(int order) {
    sortingOrder = order;
    ApplySorting();
}

void ClipPlayer::ApplySorting() {
    if (appliedOrder_ == sortingOrder && appliedLayer_ == sortingLayer) return;
    appliedOrder_ = sortingOrder;
    appliedLayer_ = sortingLayer;
    for (auto& part : parts_)
        if (SpriteRenderer* r = part.Get()) {
            r->SetSortingOrder(sortingOrder);
            r->SetSortingLayerName(sortingLayer);
        }
}

SpriteRenderer* ClipPlayer::PartRenderer(std::string_view partName) const {
    if (!clip_) return nullptr;
    int index = clip_->FindPart(partName);
    return index < 0 ? nullptr : parts_[index].Get();
}

void ClipPlayer::ShowFrame(int frame, bool raise) {
    ++generation_;
    frame_ = frame;
    ApplyPose();
    if (raise) onFrameChanged.Invoke(frame);
}

void ClipPlayer::ApplyPose() {
    if (!clip_) return;
    ClipPose::Pose(*clip_, sequence_, frame_, order_, pose_);
    for (size_t i = 0; i < parts_.size(); ++i) {
        SpriteRenderer* r = parts_[i].Get();
        if (!r) continue;
        const ClipTransform& t = pose_[i];
        Transform& tr = r->GetTransform();
        tr.SetLocalPosition({t.position.x, t.position.y, 0});
        tr.SetLocalRotationZ(t.rotation);
        tr.SetLocalScale({t.scale.x, t.scale.y, 1});
    }
    ApplyTint();
}

void ClipPlayer::Update() {
    if (!playing_ || !clip_ || sequence_ < 0) return;
    // Playback counts from the frame after the one it started in, whatever the update order.
    if (Time::FrameCount() == playFrame_) return;
    elapsed_ += static_cast<double>(Time::DeltaTime()) * std::max(0.0f, speed);
    const int count = FrameCount();
    long long target =
        static_cast<long long>(std::floor(elapsed_ * clip_->frameRate + kFrameEpsilon));
    long long steps = target - stepsShown_;
    if (steps <= 0) return;
    // After a long stall a looping clip runs one full pass, then lands where the time says; it
    // does not replay every missed pass.
    if (loopMode == ClipLoopMode::Loop && steps > count) {
        long long skipped = steps - count - (steps % count);
        stepsShown_ += skipped;
        steps -= skipped;
    }
    while (steps-- > 0 && playing_) {
        ++stepsShown_;
        int next = frame_ + 1;
        if (next >= count) {
            if (loopMode == ClipLoopMode::Once) {
                playing_ = false;
                return;
            }
            next = 0;
        }
        if (loopMode == ClipLoopMode::Once && next == count - 1) playing_ = false;
        const unsigned before = generation_;
        ShowFrame(next, true);
        // A listener played, stopped on or moved the clip: stepping ends here.
        if (generation_ != before + 1) return;
    }
}

void ClipPlayer::LateUpdate() {
    ApplySorting();
    if (!(appliedTint_ == tint)) ApplyTint();
}

}  // namespace engine
