#pragma once
// A disco light that turns forever; its beams are lit all the way round.
#include "game/cast/EndlessRotation.h"

class RotateDiscoLight : public EndlessRotation {};
