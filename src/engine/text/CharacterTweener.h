#pragma once
// Per-character position shakes on the label of the same object, written into the label's
// character offsets every Update. A shake runs through `vibrato` points per second, each in a
// direction roughly opposite the last (within +-randomness degrees of the reversal), at `strength`
// label units from the rest position (shrinking to nothing over the shake with fadeOut), and ends
// back at rest. Setting a new text on the label ends every shake (its offsets start at zero).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class TextLabel;

struct CharacterShake {
    float duration = 1;     // seconds of one run
    float strength = 1;     // label units
    int vibrato = 10;       // points per second
    float randomness = 90;  // degrees, 0 to 180
    bool snapping = false;  // offsets rounded to whole units
    bool fadeOut = true;    // strength falls to zero over the run
    Ease ease = Ease::OutQuad;
    int loops = 1;  // runs in all; -1 repeats forever, each run restarting the same path
};

class CharacterTweener : public Component {
public:
    // Counts unscaled time instead of scaled time.
    bool useUnscaledTime = false;

    // Shakes character `index` (tags not counted), replacing a shake already on it. Ignored
    // outside the label's characters.
    void ShakePosition(int index, const CharacterShake& shake);
    // Shakes every character of the label, each on its own random path.
    void ShakeAllCharacters(const CharacterShake& shake);
    // Ends the shake of `index` and puts the character back at rest.
    void Kill(int index);
    // Ends every shake and puts every character back at rest.
    void KillAll();

    // Whether character `index` is shaking.
    bool IsShaking(int index) const;
    // Shakes running now.
    int ActiveCount() const;
    // The label shaken (nullptr when the object carries none).
    TextLabel* Label() const;

protected:
    void Update() override;

private:
    struct Shake {
        bool active = false;
        CharacterShake settings;
        std::vector<Vector2> points;  // the path after the rest position; ends at rest
        double elapsed = 0;
        int runsDone = 0;
        int64_t startFrame = -1;
    };
    static std::vector<Vector2> MakePath(const CharacterShake& shake);
    static Vector2 Evaluate(const Shake& shake);
    // Forgets shakes of a text the label no longer shows.
    void SyncWithText(TextLabel& label);

    std::vector<Shake> shakes_;  // by character index
    uint64_t revision_ = 0;
};

}  // namespace engine
