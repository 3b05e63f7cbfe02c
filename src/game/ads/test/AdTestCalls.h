#pragma once
// The ad calls a tester can make in the "ads-test" scene, by button or on a schedule
// (--ad-calls "T:CALL,..."). One row per call: add a row to offer another.
#include <functional>
#include <string>
#include <vector>

#include "engine/task/Task.h"
#include "game/ads/RewardResult.h"

struct AdTestCall {
    std::string name;   // as written in --ad-calls ("banner", "interstitial", ...)
    std::string label;  // the button's text
    std::function<engine::Task<RewardResult>()> run;
};

// The calls in button order.
const std::vector<AdTestCall>& AdTestCalls();
// The call of that name, or null.
const AdTestCall* FindAdTestCall(const std::string& name);

struct ScheduledAdCall {
    double at = 0;       // game seconds
    std::string atText;  // the time as the tester wrote it, for the result line
    std::string call;
};

// Parses "T:CALL,T:CALL,..." (T in seconds, CALL a name of AdTestCalls); false with an error text.
bool ParseAdCalls(const std::string& text, std::vector<ScheduledAdCall>& out, std::string& error);
// "ads-test: T CALL -> STATUS cause" (no cause part when there is none).
std::string AdCallLine(const std::string& atText, const std::string& call,
                       const RewardResult& result);
