#pragma once
// A message box with a title, a message and an OK control, as the stage flow hands it to the ad
// facade.
#include <string>

#include "engine/task/Task.h"

class IMessageDisplay {
public:
    virtual ~IMessageDisplay() = default;
    // Shows the box; the task ends when the player presses OK.
    virtual engine::Task<void> Show(const std::string& title, const std::string& message) = 0;
};
