#pragma once
// One speech bubble on the stage: types its text in at 15 characters a second while the
// speaker's voice babbles, widens its background to the text, lets every character wobble, counts
// down its life and announces its death once through lifeOverEvent.
#include <cfloat>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/task/Routine.h"

namespace engine {
class AudioSource;
class CharacterTweener;
class SceneObject;
class SpriteRenderer;
class Typewriter;
class WorldLabel;
}  // namespace engine

class Fukidashi : public engine::Component {
public:
    static constexpr float kCharactersPerSecond = 15;
    // Added to the text's width for the background's margins, world units.
    static constexpr float kBackgroundMargin = 0.5f;  // the template's rounded ends are 0.3 each
    // How far Traditional Chinese text sits higher in its bubble (the font's metrics differ).
    static constexpr float kTraditionalChineseLift = 0.12f;

    // Parts of the bubble (the template sets them).
    engine::WorldLabel* text = nullptr;
    engine::SpriteRenderer* bg = nullptr;  // drawn sliced
    engine::SceneObject* tail = nullptr;
    engine::AudioSource* audio1 = nullptr;
    engine::AudioSource* audio2 = nullptr;

    // What the bubble should show (none: nothing) and what it last showed.
    std::optional<std::string> message;
    std::optional<std::string> displayedMessage = std::string();
    engine::Typewriter* typeWriter = nullptr;  // taken from the label's object at start
    float life = FLT_MAX;
    bool enableLife = false;
    bool isDead = false;
    engine::Event<> lifeOverEvent;
    std::string chara = "pomelu";

    // Sets the message and refreshes at once.
    void setText(const std::string& msg);
    // Gives the bubble `duration` seconds to live from now.
    void setLife(float duration);
    // A sequence that ends `duration_after_dead` seconds after the bubble's death. With
    // `correct_by_language`, an English bubble's remaining life is first stretched by 1.5 (English
    // lines are longer to read). A bubble destroyed before it dies ends the wait too.
    engine::Routine WaitForCompletion(float duration_after_dead = 0,
                                      bool correct_by_language = true);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh(const std::optional<std::string>& msg);
    engine::CharacterTweener* Tweener() const;
};
