#pragma once
// A banner size in the AdMob network's terms, in density-independent pixels.

struct AdMobBannerSize {
    int width = 320;
    int height = 50;
    bool operator==(const AdMobBannerSize&) const = default;

    // The network's standard banner, 320 x 50.
    static constexpr AdMobBannerSize Banner() { return {320, 50}; }
};
