/*
 * Decides simulated loads by asking a server at a path such as /sim/adMob/banner. Load notes its
 * start time, sends the request and turns the reply into an outcome, which AnswerAt delivers
 * through the scheduler. Without a usable reply the failure is held back until the time-out.
 */
#include "platform/ads/sim/SimulatedNetwork.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/task/Scheduler.h"

namespace platform::ads {
namespace {

// Calls `answer` at `due` seconds of frame time, and never in the frame of the call.
void AnswerAt(double due, SimulatedNetwork::Answer answer, SimulatedOutcome outcome) {
    // A due time already past becomes now: with a load at 10 s, a latency of 500 ms and a reply at
    // 10.8 s, the answer is due at 10.8, not 10.5.
    due = std::max(due, engine::Time::Seconds());
    engine::Scheduler::At(due, engine::TimeKind::Scaled,
                          [answer = std::move(answer), outcome] { answer(outcome); });
}

SimulatedOutcome Failure(std::string message) {
    return SimulatedOutcome{false, std::move(message)};
}

}  // namespace

SimulatedNetwork::SimulatedNetwork(std::shared_ptr<const SimulationSettings> settings)
    : settings_(std::move(settings)) {}

void SimulatedNetwork::Load(const std::string& network, const std::string& kind,
                            Answer answer) const {
    const double start = engine::Time::Seconds();
    const double giveUp = start + settings_->connectTimeoutSeconds;
    if (settings_->serverUrl.empty() || !settings_->send) {
        AnswerAt(giveUp, std::move(answer), Failure("Network error: no ad server"));
        return;
    }
    HttpRequestData request;
    request.url = settings_->serverUrl + "/sim/" + network + "/" + kind;
    // Captures values and not this object, so a late reply does not need the network to be alive.
    settings_->send(std::move(request), [answer, start, giveUp](HttpResult&& result) {
        if (result.IsError()) {
            std::string why = result.error.empty() ? result.statusLine : result.error;
            AnswerAt(giveUp, answer, Failure("Network error: " + why));
            return;
        }
        // The false turns parse exceptions off; malformed text gives a discarded value, which
        // fails the is_object check.
        nlohmann::json doc = nlohmann::json::parse(result.body, nullptr, false);
        if (!doc.is_object() || !doc.contains("fill")) {
            AnswerAt(giveUp, answer, Failure("Network error: not a simulation answer"));
            return;
        }
        if (doc.value("neverAnswer", false)) return;
        // Latency counts from the load call, so it includes the request's own travel time; a
        // negative one counts as 0.
        double latency = std::max(0.0, doc.value("latencyMs", 0.0) / 1000.0);
        SimulatedOutcome outcome{doc.value("fill", false), doc.value("message", std::string())};
        AnswerAt(start + latency, answer, outcome);
    });
}

}  // namespace platform::ads
