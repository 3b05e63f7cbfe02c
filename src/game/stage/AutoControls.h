#pragma once
// A player's hands for headless runs and testers: presses the controls a player would, a moment
// after each screen comes up. It skips or watches the opening, starts at the title, accepts or
// refuses a continue, dismisses message boxes, and once the run is over (all clear, or a game
// over with no continue taken) goes back to the title and ends the program.
#include <string>

#include "engine/core/Component.h"

class StageManager;

struct AutoControlOptions {
    bool skipOpening = false;     // opening=skip|watch
    bool acceptContinue = false;  // continue=yes|no
    bool quitAtEnd = true;        // quit=yes|no

    // Parses "key=value,key=value" (empty: the defaults); false with `error` set when invalid.
    static bool Parse(const std::string& text, AutoControlOptions& out, std::string& error);
};

class AutoControls : public engine::Component {
public:
    StageManager* stage = nullptr;
    AutoControlOptions options;
    // Seconds a screen stays up before its control is pressed.
    static constexpr double kReaction = 1.0;
    // A run takes at most this many continues (a stage the autoplayer can never clear ends).
    static constexpr int kMaxContinues = 3;

protected:
    void Update() override;

private:
    enum class Screen { None, Opening, Title, GameOver, Message, AllClear };
    Screen Current() const;
    void Press(Screen screen);

    Screen seen_ = Screen::None;
    double since_ = 0;
    bool runOver_ = false;
    bool continuePressed_ = false;
    bool continueRefused_ = false;
    int continues_ = 0;
};
