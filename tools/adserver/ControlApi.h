#pragma once
// /_control: lets a test or a tester change the faults of a running server.
//   GET    /_control/faults              the table in force
//   PUT    /_control/faults              replace the whole table (body: {"ratio": {...}, ...})
//   PUT    /_control/faults/{endpoint}   set one endpoint's fault (body: a fault object)
//   DELETE /_control/faults[/{endpoint}] clear all faults, or one endpoint's
//   POST   /_control/reload              read faults.json and simulation.json again
//   GET    /_control/sim                 the simulated networks' settings
//   PUT    /_control/sim                 replace them all (body: {"adMob": {"interstitial": ...}})
//   PUT    /_control/sim/{network}/{kind} set one (body: a setting object)
//   DELETE /_control/sim[/{network}/{kind}] clear all, or one
#include <functional>
#include <string>

#include <httplib.h>

#include "FaultTable.h"
#include "Simulation.h"

namespace adserver {

class ControlApi {
public:
    using Reload = std::function<bool(std::string& error)>;
    // Adds the control routes to `server`.
    static void Register(httplib::Server& server, FaultTable& faults, Reload reload);
    // Adds the simulation's control routes to `server`.
    static void RegisterSimulation(httplib::Server& server, Simulation& simulation);
};

}  // namespace adserver
