#pragma once
// Controls call their listeners through the engine's event type.
#include "engine/core/Event.h"

namespace engine {

template <class... Args>
using Listeners = Event<Args...>;

}  // namespace engine
