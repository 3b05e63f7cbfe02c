#pragma once
// The "ads-test" scene: the ad overlay over a plain stage, one button per ad call and a log of
// each call's result, plus a house-ad button. Calls can also be scheduled at game times for
// headless runs; each call's end hands one line to the line callback (by default printed):
//   ads-test: 2 interstitial -> SUCCESS
#include <functional>
#include <string>
#include <vector>

#include "game/ads/test/AdTestCalls.h"

class AdsTestScene {
public:
    static constexpr const char* kName = "ads-test";
    // The size of the scene's house-ad button.
    static constexpr const char* kButtonAdSize = "480x320";
    using LineCallback = std::function<void(const std::string& line)>;

    // Registers the scene; `schedule` runs at its game times, taps run at once.
    static void Register(std::vector<ScheduledAdCall> schedule, LineCallback onLine = {});
    // Game seconds a headless run needs: the last scheduled call plus time to end it.
    static double SecondsNeeded(const std::vector<ScheduledAdCall>& schedule);
};
