#pragma once
// Plays a vector character clip on its object: one child object with a SpriteRenderer per part,
// posed every frame from the current sequence's keys. Frames advance with scaled game time at the
// clip's frame rate times `speed`; the pose shown is always that of a whole frame, so the current
// frame and the frame-changed event are exact on the virtual clock.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clip/ClipData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteRenderer;

enum class ClipLoopMode { Loop, Once };

class ClipPlayer : public Component {
public:
    ClipPlayer() = default;

    // Loads the clip `clipName` through ClipLibrary (assets/clips/<clipName>.clip.json in the
    // game) and builds its parts, showing the first sequence's first frame, stopped. False, with
    // a log line, when the clip cannot be loaded; the player keeps what it showed (nothing, on a
    // fresh one), so the game goes on without that figure.
    bool Load(const std::string& clipName);
    // The same with clip data at hand (refused, with a log line, when it does not validate).
    bool Load(std::shared_ptr<const ClipData> clip);
    bool IsLoaded() const { return clip_ != nullptr; }

    // Starts `sequence` from frame 0 (raising onFrameChanged(0)). An unknown sequence writes a log
    // line and nothing plays: the clip stops where it is.
    void Play(std::string_view sequence);
    // Stops on the current frame.
    void Stop();
    // Shows `frame` of `sequence`, stopped (unknown sequence: a log line, nothing changes).
    void GotoAndStop(std::string_view sequence, int frame = 0);
    bool IsPlaying() const { return playing_; }

    // Loop: the sequence repeats. Once: it plays once and stops on its last frame.
    ClipLoopMode loopMode = ClipLoopMode::Loop;

    const std::string& CurrentSequence() const { return currentSequence_; }
    int CurrentFrame() const { return frame_; }
    // Frames of the current sequence (0 when no clip is loaded).
    int FrameCount() const;
    // Moves to `frame` of the current sequence (clamped to it), playing on from there if playing.
    // Raises onFrameChanged when the frame changes.
    void GotoFrame(int frame);
    // Sequence names in the order the clip lists them.
    std::vector<std::string> SequenceNames() const;
    bool HasSequence(std::string_view sequence) const;

    // Colour multiplied into every part; its alpha fades the whole clip.
    Color tint = Color::White();
    // Writes `tint` into every part's sprite now.
    void ApplyTint();
    // Sets `tint` and applies it.
    void SetTint(Color color);

    // Where the whole clip draws among other renderers; its parts keep their order within it.
    // Changes reach the parts by the end of the frame (SetSortingOrder: at once).
    int sortingOrder = 0;
    std::string sortingLayer = "Default";
    void SetSortingOrder(int order);

    // Playback speed multiplier (0 holds the frame; negative counts as 0).
    float speed = 1;

    // Raised with the new frame number every time the shown frame changes, including when a loop
    // wraps to frame 0 and when Play starts a sequence.
    Event<int> onFrameChanged;

    // The part's sprite, or nullptr (unknown part, or its object was destroyed from outside).
    SpriteRenderer* PartRenderer(std::string_view partName) const;
    const ClipData* Clip() const { return clip_.get(); }

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BuildParts();
    void DestroyParts();
    void ShowFrame(int frame, bool raise);
    void ApplyPose();
    void ApplySorting();
    int SequenceIndexOrLog(std::string_view sequence) const;

    std::shared_ptr<const ClipData> clip_;
    std::vector<WeakRef<SpriteRenderer>> parts_;  // one per clip part, same order
    std::vector<int> order_;                      // parts, parents before children
    std::vector<ClipTransform> pose_;             // each part's transform in clip space
    int sequence_ = -1;
    std::string currentSequence_;
    int frame_ = 0;
    bool playing_ = false;
    double elapsed_ = 0;        // scaled seconds since frame 0 of this pass, times speed
    long long stepsShown_ = 0;  // frames stepped through since that frame 0
    long long playFrame_ = -1;  // the engine frame in which playback last (re)started
    unsigned generation_ = 0;   // bumped whenever the shown frame is set
    Color appliedTint_ = Color::White();
    int appliedOrder_ = 0;
    std::string appliedLayer_ = "Default";
};

}  // namespace engine
