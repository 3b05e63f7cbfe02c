#pragma once
// The stand-in for the maker's ad server: ratio documents, house ads and their images, app
// records, error reports, the network check and the connectivity-check file, all served from
// a data folder, each endpoint able to misbehave on demand.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <httplib.h>

#include "DataFolder.h"
#include "ErrorLog.h"
#include "FaultTable.h"
#include "HouseAds.h"
#include "HttpServer.h"
#include "ServerOptions.h"

namespace adserver {

class AdServer {
public:
    explicit AdServer(ServerOptions options);

    // Reads <data>/faults.json into the fault table (no file: no faults). Returns false with
    // the reason in `error` when the file exists but is not a valid fault table.
    bool ReloadFaults(std::string& error);
    // Binds the listening socket; returns the port, or -1.
    int Bind();
    // Serves until Stop(); returns false if the server could not run.
    bool Run();
    // Makes Run return and wakes every handler that is waiting. Safe from any thread.
    void Stop();
    FaultTable& Faults() { return faults_; }

private:
    using Producer = std::function<void(const httplib::Request&, httplib::Response&)>;

    void RegisterRoutes();
    void Route(const std::string& pattern, const std::string& endpoint, Producer produce,
               bool post = false);
    void Serve(const std::string& endpoint, const httplib::Request& req, httplib::Response& res,
               const Producer& produce);
    void ServeFile(httplib::Response& res, const std::string& relative);
    void ServeRatio(const httplib::Request& req, httplib::Response& res);
    void ServeHouseAd(const httplib::Request& req, httplib::Response& res);
    void ServeAppRecord(const httplib::Request& req, httplib::Response& res);
    void ReceiveError(const httplib::Request& req, httplib::Response& res);
    std::string ImageHost(const httplib::Request& req) const;

    ServerOptions options_;
    DataFolder data_;
    ErrorLog errorLog_;
    HouseAds houseAds_;
    FaultTable faults_;
    HttpServer server_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
};

// Writes a JSON error body with `status`.
void SendError(httplib::Response& res, int status, const std::string& message);

}  // namespace adserver
