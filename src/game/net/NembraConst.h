#pragma once
// Deployment settings of the service client. The ad server's base URL is a scheme and host
// without path or trailing slash; every endpoint appends a path beginning with "/".
#include <string>
#include <string_view>

namespace Nembra {

struct NembraConst {
    // The ad server's base URL (from LUMIVALE_ADS_SERVER, else http://127.0.0.1:8765).
    static std::string ADS_SERVER;
    // Address of the connectivity-check file (from LUMIVALE_CHECK_URL); empty means
    // ADS_SERVER + "/check.txt".
    static std::string CHECK_URL;
    static constexpr const char* DEFAULT_ADS_SERVER = "http://127.0.0.1:8765";

    // Sets ADS_SERVER and AdsServer::HOST together (trailing slashes dropped), so they agree.
    static void SetAdsServer(std::string_view baseUrl);
    // The connectivity-check file's address in force.
    static std::string CheckFileUrl();
};

// The same base URL under the name the ad manager and the house ads use.
struct AdsServer {
    static std::string HOST;
};

}  // namespace Nembra
