#pragma once
// A turning disco light drawn as a sprite (see EndlessRotation); ShowLights switches it on and
// fades it in from transparent.
#include "game/cast/EndlessRotation.h"

class DiscoLights2 : public EndlessRotation {
public:
    // Switches the object on and fades its sprite's alpha from 0 to 1 over a second, keeping its
    // colour.
    void ShowLights();
};
