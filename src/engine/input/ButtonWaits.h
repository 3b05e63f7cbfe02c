#pragma once
// Awaiting a button: the task completes at the button's next click; it is cancelled if the button
// is destroyed first.
#include "engine/task/Task.h"

namespace engine {

class Button;

// A task that completes on the next click of `button` (clicks before this call do not count).
Task<void> NextClick(Button& button);

}  // namespace engine
