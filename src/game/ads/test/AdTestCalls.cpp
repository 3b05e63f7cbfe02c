/*
 * Holds the table of ad calls offered to testers, and parses schedules that refer to its rows by
 * name. ParseAdCalls validates each name with FindAdTestCall, so a schedule it accepts names only
 * existing rows. Running a row goes to the shared AdManager, or to the house-ad controller for
 * closing, and AdCallLine formats the result as one line of text.
 */
#include "game/ads/test/AdTestCalls.h"

#include <cstdlib>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "game/ads/AdManager.h"
#include "game/ads/house/SelfAdsController.h"

namespace {

// The game's own arguments: a 10-second load time-out for interstitials, and the continue's
// rewarded video with 15 seconds and the interstitial fallback.
constexpr int kInterstitialTimeout = 10;
constexpr int kRewardTimeout = 15;

// For calls that return no result of their own: SUCCESS means only that the call was made, not
// that a banner appeared.
engine::Task<RewardResult> Done() {
    return engine::Task<RewardResult>::FromResult(RewardResult(AdsStatus::SUCCESS));
}

// Closes through the house-ad controller, so it acts on the house interstitial and not on one
// shown by a network's SDK.
engine::Task<RewardResult> CloseHouseInterstitial() {
    auto* house = AdManager::Instance().Owner().GetComponentInChildren<SelfAdsController>(true);
    if (!house)
        return engine::Task<RewardResult>::FromResult(
            RewardResult(AdsStatus::INTERNAL_ERROR, "no overlay"));
    house->CloseInterstitial();
    return Done();
}

}  // namespace

// Built on the first call and kept until the program ends, which is why FindAdTestCall can hand
// out pointers into it.
const std::vector<AdTestCall>& AdTestCalls() {
    static const std::vector<AdTestCall> calls = {
        {"banner", "Show banner",
         [] {
             AdManager::Instance().ShowBanner();
             return Done();
         }},
        {"hide-banner", "Hide banner",
         [] {
             AdManager::Instance().HideBanner();
             return Done();
         }},
        {"preload-interstitial", "Preload interstitial",
         [] { return AdManager::Instance().PreLoadInterstitial(); }},
        {"interstitial", "Show interstitial",
         [] { return AdManager::Instance().ShowInterstitial(false, false, kInterstitialTimeout); }},
        {"preload-reward", "Preload rewarded video",
         [] { return AdManager::Instance().PreloadRewardVideo(); }},
        {"reward", "Show rewarded video",
         [] { return AdManager::Instance().ShowRewardVideo(kRewardTimeout, false, true); }},
        {"close", "Close interstitial", CloseHouseInterstitial},
    };
    return calls;
}

const AdTestCall* FindAdTestCall(const std::string& name) {
    for (const auto& call : AdTestCalls())
        if (call.name == name) return &call;
    return nullptr;
}

// Stops at the first bad item and leaves the items before it in `out`, so use `out` only after
// true. For example, "2.5:banner,10:close" gives banner at 2.5 and close at 10. The order is kept
// as written, without sorting by time.
bool ParseAdCalls(const std::string& text, std::vector<ScheduledAdCall>& out, std::string& error) {
    out.clear();
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        // Splits at the first colon, so "1:a:b" has the time "1" and the call "a:b", which then
        // fails the name lookup.
        size_t colon = item.find(':');
        ScheduledAdCall scheduled;
        if (colon != std::string::npos) {
            scheduled.atText = item.substr(0, colon);
            scheduled.call = item.substr(colon + 1);
        }
        char* end = nullptr;
        // The whole time text must be a number: "5s" is refused because parsing stops at the "s".
        // An empty time skips strtod and leaves `end` null, which the next test also refuses; "0"
        // is accepted.
        scheduled.at = scheduled.atText.empty() ? -1 : std::strtod(scheduled.atText.c_str(), &end);
        if (colon == std::string::npos || !end || *end != '\0' || scheduled.at < 0) {
            error = "--ad-calls needs T:CALL items, T in seconds (got \"" + item + "\")";
            return false;
        }
        if (!FindAdTestCall(scheduled.call)) {
            std::string names;
            // Builds the list from the table, so a newly added row appears in the message by
            // itself.
            for (const auto& call : AdTestCalls()) names += (names.empty() ? "" : ", ") + call.name;
            error = "--ad-calls: unknown call \"" + scheduled.call + "\" (one of " + names + ")";
            return false;
        }
        out.push_back(scheduled);
    }
    // Reached with nothing parsed when the text is empty, since the loop then never runs.
    if (out.empty()) {
        error = "--ad-calls needs at least one T:CALL item";
        return false;
    }
    return true;
}

// Prints the time exactly as the tester typed it, so "2.50" is not shortened to "2.5" and the line
// can be matched to its schedule item.
std::string AdCallLine(const std::string& atText, const std::string& call,
                       const RewardResult& result) {
    std::string line = "ads-test: " + atText + " " + call + " -> " + AdsStatusName(result.Status());
    if (!result.Cause().IsEmpty()) line += " " + result.Cause().ToString();
    return line;
}
