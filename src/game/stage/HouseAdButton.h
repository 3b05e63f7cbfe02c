#pragma once
// Where a house-ad button sits on a screen (the title menu, the game-over panel). The stage flow
// asks it to consume its ad and load the next at its two moments: the game's start and the
// game-over panel's hide. The house-ad layer plugs its button in here.
class HouseAdButton {
public:
    virtual ~HouseAdButton() = default;
    // Consumes the ad shown and loads the next one.
    virtual void Refresh() = 0;
};
