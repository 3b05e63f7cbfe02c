#pragma once
// A stage prop that turns forever (the mirror ball, a spinning decoration).
#include "game/cast/EndlessRotation.h"

class RotateLoop : public EndlessRotation {};
