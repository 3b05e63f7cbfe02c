#pragma once
// Reveals the text of the label on the same object character by character: at N characters per
// second, character k (counting from 1, tags not counted) appears k / N seconds after the text was
// set, so the whole text takes CharacterCount / N seconds. Driven by Update on scaled time (or
// unscaled, when asked). A new text, given to Play or set on the label directly, restarts the
// reveal from nothing. While disabled the reveal pauses where it is.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class TextLabel;

class Typewriter : public Component {
public:
    // Speed used by Play(text) and by texts set on the label directly.
    float charactersPerSecond = 15;
    // Counts unscaled time instead of scaled time.
    bool useUnscaledTime = false;

    // Sets `text` on the label and reveals it at `speed` characters per second (<= 0: at once);
    // `onComplete` runs once, from Update, when every character shows. Replaces any reveal in
    // progress; the replaced reveal's callback never runs.
    void Play(std::string text, float speed, std::function<void()> onComplete = {});
    // Play at `charactersPerSecond`.
    void Play(std::string text) { Play(std::move(text), charactersPerSecond); }
    // Shows every character now; the pending completion callback runs.
    void Skip();
    // Ends the reveal where it is, without the callback.
    void Stop();

    // True while characters are still to appear.
    bool IsPlaying() const { return playing_; }
    // Characters shown so far by this reveal.
    int RevealedCount() const { return revealed_; }
    // Seconds the current text's reveal lasts in all.
    float Duration() const;
    // The label revealed (nullptr when the object carries none).
    TextLabel* Label() const;

protected:
    void Update() override;

private:
    void Restart(float speed);
    void Finish(bool runCallback);

    bool playing_ = false;
    double elapsed_ = 0;
    float speed_ = 15;
    int revealed_ = 0;
    int64_t startFrame_ = -1;  // time spent in the frame the reveal began does not count
    uint64_t revision_ = 0;
    bool watching_ = false;  // revision_ holds the label's text revision
    std::function<void()> onComplete_;
};

}  // namespace engine
