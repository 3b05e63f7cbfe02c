/*
 * Wires the control routes to the fault table. Each handler works through FaultTable's own locked
 * methods and then answers with the table now in force, so a caller sees the effect of its request
 * at once; a request that is refused gets a 400 with the reason. The handlers keep a reference to
 * the table, so it must outlive the server's routes.
 */
#include "ControlApi.h"

#include "AdServer.h"

namespace adserver {
namespace {

void SendTable(httplib::Response& res, const FaultTable& faults) {
    res.set_content(faults.ToJson().dump(2) + "\n", "application/json; charset=utf-8");
}

}  // namespace

void ControlApi::Register(httplib::Server& server, FaultTable& faults, Reload reload) {
    server.Get("/_control/faults", [&faults](const httplib::Request&, httplib::Response& res) {
        SendTable(res, faults);
    });

    // Parsing and validation throw before the table is touched, so a bad body leaves the old
    // faults in force.
    auto replaceAll = [&faults](const httplib::Request& req, httplib::Response& res) {
        try {
            faults.ReplaceAll(nlohmann::json::parse(req.body));
            SendTable(res, faults);
        } catch (const std::exception& e) {
            SendError(res, 400, e.what());
        }
    };
    server.Put("/_control/faults", replaceAll);
    server.Post("/_control/faults", replaceAll);

    auto setOne = [&faults](const httplib::Request& req, httplib::Response& res) {
        std::string endpoint = req.matches[1];
        // The route pattern accepts any text without a slash, and Set stores whatever name it is
        // given, so the name has to be checked here.
        if (!FaultTable::IsEndpoint(endpoint))
            return SendError(res, 400, "unknown endpoint: " + endpoint);
        try {
            faults.Set(endpoint, Fault::FromJson(nlohmann::json::parse(req.body)));
            SendTable(res, faults);
        } catch (const std::exception& e) {
            SendError(res, 400, e.what());
        }
    };
    server.Put(R"(/_control/faults/([^/]+))", setOne);
    server.Post(R"(/_control/faults/([^/]+))", setOne);

    server.Delete("/_control/faults", [&faults](const httplib::Request&, httplib::Response& res) {
        faults.ReplaceAll(nlohmann::json::object());
        SendTable(res, faults);
    });
    server.Delete(R"(/_control/faults/([^/]+))",
                  [&faults](const httplib::Request& req, httplib::Response& res) {
                      std::string endpoint = req.matches[1];
                      if (!FaultTable::IsEndpoint(endpoint))
                          return SendError(res, 400, "unknown endpoint: " + endpoint);
                      // Clearing an endpoint that has no fault is no error: the unchanged table is
                      // sent back.
                      faults.Set(endpoint, std::nullopt);
                      SendTable(res, faults);
                  });
    // The callback is captured by value because the parameter is gone once Register returns.
    server.Post("/_control/reload",
                [&faults, reload](const httplib::Request&, httplib::Response& res) {
                    std::string error;
                    if (!reload(error)) return SendError(res, 400, error);
                    SendTable(res, faults);
                });
}

}  // namespace adserver
