#pragma once
// How the simulated ad networks answer the game's loads, per network ("adMob", "unity") and ad
// kind ("banner", "interstitial", "rewardVideo"): fill rate, latency, failure message, or never
// answer. Read by every handler thread, changed by the control endpoint and by reloading the
// data folder's simulation.json.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace adserver {

struct SimSetting {
    double fillRate = 1;         // share of loads that fill, 0 to 1
    int latencyMs = 0;           // frame time the network takes to answer, in the game
    std::string failureMessage;  // empty: the network's own no-fill message
    bool neverAnswer = false;    // the load gets no answer at all

    // Throws std::invalid_argument for unknown keys, wrong types and values out of range.
    static SimSetting FromJson(const nlohmann::json& j);
    nlohmann::json ToJson() const;
};

class Simulation {
public:
    static bool IsNetwork(const std::string& name);
    static bool IsKind(const std::string& name);
    // The failure message of a network that has no ad ("No fill." for AdMob).
    static std::string NoFillMessage(const std::string& network);

    // Decides one load: {"fill", "latencyMs", "message", "neverAnswer"}. Fill rates are spread
    // evenly, not drawn: with 0.5 every second load fills, so runs repeat exactly.
    nlohmann::json Decide(const std::string& network, const std::string& kind);
    // Replaces every setting by `j` ({"adMob": {"interstitial": {...}}, ...}); throws
    // std::invalid_argument and then changes nothing.
    void ReplaceAll(const nlohmann::json& j);
    // Sets or (with none) clears one network's setting for one kind.
    void Set(const std::string& network, const std::string& kind, std::optional<SimSetting> s);
    nlohmann::json ToJson() const;

private:
    using Key = std::pair<std::string, std::string>;
    mutable std::mutex mutex_;
    std::map<Key, SimSetting> settings_;
    std::map<Key, double> credit_;  // fill owed to each network and kind
};

}  // namespace adserver
