/*
 * Works out which screen is up from the stage's state in each update and presses that screen's
 * control after it has stayed up for the reaction time. Update times the screen, Current names it
 * and Press acts on it. Press also remembers how the run is going: continues taken, a refused
 * continue, and whether the run is over. Parse supplies the options that steer those choices.
 */
#include "game/stage/AutoControls.h"

#include <sstream>

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Button.h"
#include "game/stage/MessageDisplay.h"
#include "game/stage/StageManager.h"
#include "game/stage/UiGameOver.h"

using namespace engine;

bool AutoControlOptions::Parse(const std::string& text, AutoControlOptions& out,
                               std::string& error) {
    // Filled aside and copied to `out` only at the end, so a bad item leaves the caller's options
    // untouched.
    AutoControlOptions o;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        // Stray commas are harmless: "quit=no,,continue=yes" sets two options.
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        // Without an equals sign `eq` is npos, so the key is the whole item and the value is
        // empty, which every setting rejects.
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        auto yesNo = [&](bool& field) {
            if (value != "yes" && value != "no") return false;
            field = value == "yes";
            return true;
        };
        bool ok = false;
        if (key == "opening" && (value == "skip" || value == "watch")) {
            o.skipOpening = value == "skip";
            ok = true;
        } else if (key == "continue") {
            ok = yesNo(o.acceptContinue);
        } else if (key == "quit") {
            ok = yesNo(o.quitAtEnd);
        }
        if (!ok) {
            error = "--auto-controls: unknown setting \"" + item +
                    "\" (opening=skip|watch, continue=yes|no, quit=yes|no)";
            return false;
        }
    }
    out = o;
    return true;
}

AutoControls::Screen AutoControls::Current() const {
    // The order of these tests is a priority. A message box comes first because it can be up while
    // the result panel is still active, and it has to be dismissed before anything else.
    if (stage->MessageDisplay && stage->MessageDisplay->Owner().ActiveSelf())
        return Screen::Message;
    if (stage->IsOpeningRunning()) return Screen::Opening;
    if (stage->uiGameOver->Owner().ActiveSelf() && !stage->IsStageRunning())
        return stage->allClear ? Screen::AllClear : Screen::GameOver;
    if (stage->uiStartMenu->ActiveSelf()) return Screen::Title;
    return Screen::None;
}

void AutoControls::Update() {
    if (!stage) return;
    const Screen now = Current();
    // A new screen only starts the clock. Its control is pressed in a later update, once kReaction
    // seconds have passed.
    if (now != seen_) {
        seen_ = now;
        since_ = Time::UnscaledSeconds();
        return;
    }
    if (now == Screen::None || Time::UnscaledSeconds() - since_ < kReaction) return;
    Press(now);
    // A start time far in the future keeps the elapsed time negative until a different screen
    // resets it.
    since_ = Time::UnscaledSeconds() + 1e9;  // one press per appearance of a screen
}

void AutoControls::Press(Screen screen) {
    UiGameOver& result = *stage->uiGameOver;
    switch (screen) {
        case Screen::Message:
            // After a press of continue, a message box means the continue was refused.
            if (continuePressed_) continueRefused_ = true;
            stage->MessageDisplay->OkButton->Press();
            break;
        case Screen::Opening:
            if (options.skipOpening)
                stage->SkipOpeing();
            else
                since_ = Time::UnscaledSeconds();  // watching: look again later
            return;
        case Screen::Title:
            // The first title starts the game. A title reached after the run is over never starts
            // another one.
            if (runOver_) {
                if (options.quitAtEnd) FrameLoop::RequestQuit();
                return;
            }
            stage->uiStartMenu->GetComponentInChildren<Button>()->Press();
            break;
        case Screen::GameOver:
            // With kMaxContinues at 3, a fourth game over goes to the title even if continues are
            // accepted. After a refusal the dismissed message makes the result panel count as a
            // new screen, so it is pressed again, this time on its title button.
            if (options.acceptContinue && !continueRefused_ && continues_ < kMaxContinues &&
                result.ContinueButton->Owner().ActiveSelf()) {
                continues_++;
                continuePressed_ = true;
                result.ContinueButton->Press();
                break;
            }
            runOver_ = true;
            result.TitleButton->Press();
            break;
        case Screen::AllClear:
            runOver_ = true;
            result.TitleButton->Press();
            break;
        case Screen::None:
            break;
    }
}
