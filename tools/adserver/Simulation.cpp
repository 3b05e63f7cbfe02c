/*
 * Keeps a table of settings per network and ad kind and answers each simulated load from it. JSON
 * is checked in full before it reaches the table, while Decide combines a setting with a running
 * credit to choose fill or no fill. Settings and credits share one mutex, and changing a setting
 * also drops its credit, so the fill pattern starts afresh.
 */
#include "Simulation.h"

#include <stdexcept>

namespace adserver {
namespace {

const char* const NETWORKS[] = {"adMob", "unity"};
const char* const KINDS[] = {"banner", "interstitial", "rewardVideo"};

// Taking the array by reference lets N be deduced, so a name added to a table above is picked up
// without a separate count.
template <size_t N>
bool OneOf(const std::string& name, const char* const (&names)[N]) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

// Keys left out keep the struct's defaults, so an empty object means that every load fills at
// once.
SimSetting SimSetting::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw std::invalid_argument("a simulation setting must be a JSON object");
    SimSetting s;
    for (const auto& [key, value] : j.items()) {
        if (key == "fillRate") {
            // The type test must come first: get<double> on a non-number throws the JSON library's
            // own exception instead of the invalid_argument promised to callers.
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1)
                throw std::invalid_argument("fillRate must be a number from 0 to 1");
            s.fillRate = value.get<double>();
        } else if (key == "latencyMs") {
            if (!value.is_number_integer() || value.get<long long>() < 0 ||
                value.get<long long>() > 3'600'000)
                throw std::invalid_argument("latencyMs must be an integer from 0 to 3600000");
            s.latencyMs = value.get<int>();
        } else if (key == "failureMessage") {
            if (!value.is_string()) throw std::invalid_argument("failureMessage must be a text");
            s.failureMessage = value.get<std::string>();
        } else if (key == "neverAnswer") {
            if (!value.is_boolean())
                throw std::invalid_argument("neverAnswer must be true or false");
            s.neverAnswer = value.get<bool>();
        } else {
            throw std::invalid_argument("unknown simulation setting: " + key);
        }
    }
    return s;
}

nlohmann::json SimSetting::ToJson() const {
    return {{"fillRate", fillRate},
            {"latencyMs", latencyMs},
            {"failureMessage", failureMessage},
            {"neverAnswer", neverAnswer}};
}

bool Simulation::IsNetwork(const std::string& name) {
    return OneOf(name, NETWORKS);
}
bool Simulation::IsKind(const std::string& name) {
    return OneOf(name, KINDS);
}

std::string Simulation::NoFillMessage(const std::string& network) {
    return network == "adMob" ? "No fill." : "No fill";
}

nlohmann::json Simulation::Decide(const std::string& network, const std::string& kind) {
    std::lock_guard lock(mutex_);
    Key key{network, kind};
    SimSetting s;
    // A pair without a setting uses the defaults and therefore fills.
    if (auto it = settings_.find(key); it != settings_.end()) s = it->second;
    double& credit = credit_[key];
    credit += s.fillRate;
    // Credit grows by the fill rate and a fill costs 1. At 0.3 it runs 0.3, 0.6, 0.9, 1.2, so the
    // fourth load fills and 0.2 carries over. The tolerance absorbs rounding: ten additions of 0.1
    // end just under 1, and the tenth load must still fill.
    bool fill = credit >= 1 - 1e-9;
    if (fill) credit -= 1;
    nlohmann::json answer = {
        {"fill", fill}, {"latencyMs", s.latencyMs}, {"neverAnswer", s.neverAnswer}};
    if (!fill)
        answer["message"] = s.failureMessage.empty() ? NoFillMessage(network) : s.failureMessage;
    return answer;
}

void Simulation::ReplaceAll(const nlohmann::json& j) {
    if (!j.is_object()) throw std::invalid_argument("the simulation table must be a JSON object");
    // Parsing goes into a local table, outside the lock, so a throw leaves the live settings as
    // they were and Decide is not held up.
    std::map<Key, SimSetting> parsed;
    for (const auto& [network, kinds] : j.items()) {
        if (!IsNetwork(network)) throw std::invalid_argument("unknown network: " + network);
        if (!kinds.is_object())
            throw std::invalid_argument(network + " must map ad kinds to settings");
        for (const auto& [kind, setting] : kinds.items()) {
            if (!IsKind(kind)) throw std::invalid_argument("unknown ad kind: " + kind);
            parsed[{network, kind}] = SimSetting::FromJson(setting);
        }
    }
    std::lock_guard lock(mutex_);
    settings_ = std::move(parsed);
    credit_.clear();
}

void Simulation::Set(const std::string& network, const std::string& kind,
                     std::optional<SimSetting> s) {
    std::lock_guard lock(mutex_);
    Key key{network, kind};
    // Forgetting the credit makes the next load count from zero under the new rate.
    credit_.erase(key);
    if (s)
        settings_[key] = *s;
    else
        settings_.erase(key);
}

nlohmann::json Simulation::ToJson() const {
    std::lock_guard lock(mutex_);
    // Starting from an object makes an empty table print as {} and not null, which ReplaceAll
    // would refuse.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, s] : settings_) out[key.first][key.second] = s.ToJson();
    return out;
}

}  // namespace adserver
