/*
 * Reads the service addresses from the environment at start-up, taking the fallback when a
 * variable is unset or empty, and strips trailing slashes so that paths can be appended directly.
 */
#include "game/net/NembraConst.h"

#include <cstdlib>

namespace Nembra {
namespace {

std::string WithoutTrailingSlash(std::string_view url) {
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    return std::string(url);
}

std::string FromEnv(const char* name, std::string_view fallback) {
    const char* v = std::getenv(name);
    return WithoutTrailingSlash(v && *v ? std::string_view(v) : fallback);
}

}  // namespace

std::string NembraConst::ADS_SERVER =
    FromEnv("LUMIVALE_ADS_SERVER", NembraConst::DEFAULT_ADS_SERVER);
std::string NembraConst::CHECK_URL = FromEnv("LUMIVALE_CHECK_URL", "");
// Must stay below ADS_SERVER: statics in one file are initialised top to bottom, and this copies
// its value.
std::string AdsServer::HOST = NembraConst::ADS_SERVER;

void NembraConst::SetAdsServer(std::string_view baseUrl) {
    ADS_SERVER = WithoutTrailingSlash(baseUrl);
    AdsServer::HOST = ADS_SERVER;
}

std::string NembraConst::CheckFileUrl() {
    return CHECK_URL.empty() ? ADS_SERVER + "/check.txt" : CHECK_URL;
}

}  // namespace Nembra
