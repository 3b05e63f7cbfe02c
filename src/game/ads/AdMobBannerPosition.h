#pragma once
// Where the AdMob network places its banner; the values are the network's own.

enum class AdMobBannerPosition : int {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};
