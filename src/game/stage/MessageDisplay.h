#pragma once
// The message box: a title, a message and an OK control. Show completes when OK is pressed.
#include "engine/core/Component.h"
#include "game/ads/IMessageDisplay.h"

namespace engine {
class Button;
class UILabel;
}  // namespace engine

class MessageDisplay : public engine::Component, public IMessageDisplay {
public:
    engine::UILabel* TitleText = nullptr;
    engine::UILabel* MessageText = nullptr;
    engine::Button* OkButton = nullptr;

    // Shows the box; the task ends at the next press of OK, which closes the box.
    engine::Task<void> Show(const std::string& title, const std::string& message) override;
};
