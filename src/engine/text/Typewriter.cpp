#include "engine/text/Typewriter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/text/TextLabel.h"

namespace engine {

namespace {
// Float frame times add up slightly short of exact boundaries (4 frames of 1/60 s at 15 per
// second); a character within this share of its time counts as due.
constexpr double kDueTolerance = 1e-4;
}  // namespace

TextLabel* Typewriter::Label() const {
    return GetComponent<TextLabel>();
}

void Typewriter::Play(std::string text, float speed, std::function<void()> onComplete) {
    TextLabel* label = Label();
    onComplete_ = std::move(onComplete);
    if (!label) {
        playing_ = false;
        return;
    }
    label->SetText(std::move(text));
    Restart(speed);
}

void Typewriter::Restart(float speed) {
    TextLabel* label = Label();
    speed_ = speed;
    elapsed_ = 0;
    revealed_ = 0;
    playing_ = true;
    startFrame_ = Time::FrameCount();
    revision_ = label->TextRevision();
    watching_ = true;
    label->SetMaxVisibleCharacters(speed_ > 0 ? 0 : -1);
}

float Typewriter::Duration() const {
    TextLabel* label = Label();
    if (!label || speed_ <= 0) return 0;
    return static_cast<float>(label->CharacterCount()) / speed_;
}

void Typewriter::Skip() {
    if (playing_) Finish(true);
}

void Typewriter::Stop() {
    playing_ = false;
    onComplete_ = nullptr;
}

void Typewriter::Finish(bool runCallback) {
    playing_ = false;
    if (TextLabel* label = Label()) {
        revealed_ = label->CharacterCount();
        label->SetMaxVisibleCharacters(-1);
    }
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (runCallback && callback) callback();
}

void Typewriter::Update() {
    TextLabel* label = Label();
    if (!label) return;
    if (!watching_) {
        // Text the label had before this component first looked is not typed.
        revision_ = label->TextRevision();
        watching_ = true;
    } else if (label->TextRevision() != revision_) {
        // Text set on the label behind our back: type it in too, keeping any pending callback.
        Restart(playing_ ? speed_ : charactersPerSecond);
    }
    if (!playing_) return;
    if (Time::FrameCount() != startFrame_)
        elapsed_ += useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    int count = label->CharacterCount();
    if (speed_ > 0) {
        double due = std::floor(elapsed_ * speed_ + kDueTolerance);
        revealed_ = static_cast<int>(std::min<double>(count, due));
    } else {
        revealed_ = count;
    }
    label->SetMaxVisibleCharacters(revealed_);
    if (revealed_ >= count) Finish(true);
}

}  // namespace engine
