/*
 * Keeps the faults in a map behind one mutex. Faults and JSON are handed out as copies, so no
 * caller refers into the map once the lock is released.
 */
#include "FaultTable.h"

#include <stdexcept>

namespace adserver {

const char* const FaultTable::ENDPOINTS[] = {"ratio", "ads",   "app",    "admobError",
                                             "root",  "check", "images", "*"};

bool FaultTable::IsEndpoint(const std::string& name) {
    for (const char* e : ENDPOINTS)
        if (name == e) return true;
    return false;
}

std::optional<Fault> FaultTable::Take(const std::string& endpoint) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(endpoint);
    // An endpoint's own fault wins over "*". All endpoints that fall back to "*" share its one
    // countdown: with times 2, a request to "ads" and one to "images" use it up.
    if (it == faults_.end()) it = faults_.find("*");
    if (it == faults_.end()) return std::nullopt;
    if (it->second.times == 0) {
        faults_.erase(it);
        return std::nullopt;
    }
    Fault f = it->second;
    // The copy is made first, so the last counted request still gets its fault although the entry
    // is erased. A negative count never runs down.
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return f;
}

void FaultTable::ReplaceAll(const nlohmann::json& j) {
    if (!j.is_object()) throw std::invalid_argument("the fault table must be a JSON object");
    // Built aside and without the lock, so an error halfway through leaves the table in force
    // unchanged.
    std::map<std::string, Fault> parsed;
    for (const auto& [name, value] : j.items()) {
        if (!IsEndpoint(name)) throw std::invalid_argument("unknown endpoint: " + name);
        parsed[name] = Fault::FromJson(value);
    }
    std::lock_guard lock(mutex_);
    faults_ = std::move(parsed);
}

void FaultTable::Set(const std::string& endpoint, std::optional<Fault> fault) {
    std::lock_guard lock(mutex_);
    if (fault)
        faults_[endpoint] = *fault;
    else
        faults_.erase(endpoint);
}

nlohmann::json FaultTable::ToJson() const {
    std::lock_guard lock(mutex_);
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [name, f] : faults_) j[name] = f.ToJson();
    return j;
}

}  // namespace adserver
