#pragma once
// The faults in force, per endpoint name. Read by every handler thread, changed by the control
// endpoint and by reloading the data folder's faults.json.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "Fault.h"

namespace adserver {

class FaultTable {
public:
    // The endpoint names a fault can be set for; "*" applies to every endpoint without its own.
    static bool IsEndpoint(const std::string& name);
    static const char* const ENDPOINTS[];

    // Takes the fault for one request to `endpoint`, counting down its `times`.
    std::optional<Fault> Take(const std::string& endpoint);
    // Replaces every fault by the table in `j` ({"ratio": {...}, ...}); throws
    // std::invalid_argument.
    void ReplaceAll(const nlohmann::json& j);
    // Sets or (with none) clears the fault of one endpoint.
    void Set(const std::string& endpoint, std::optional<Fault> fault);
    nlohmann::json ToJson() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace adserver
