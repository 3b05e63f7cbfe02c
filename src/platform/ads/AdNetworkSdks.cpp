/*
 * Keeps the process-wide pair of ad SDKs and hands out shared pointers to them. A getter that
 * finds its slot empty runs Reset, which fills both slots with simulated SDKs. ConfigureSimulation
 * and Use replace what the slots hold, so a pointer fetched earlier still refers to the old SDK.
 */
#include "platform/ads/AdNetworkSdks.h"

#include "platform/ads/sim/SimulatedAdMobSdk.h"
#include "platform/ads/sim/SimulatedAdScreen.h"
#include "platform/ads/sim/SimulatedUnityAdsSdk.h"

namespace platform::ads {
namespace {
struct Sdks {
    std::shared_ptr<AdMobSdk> adMob;
    std::shared_ptr<UnityAdsSdk> unity;
};
// Never destroyed: providers may hold the SDKs until the very end of the process.
Sdks& S() {
    static auto& sdks = *new Sdks;
    return sdks;
}
}  // namespace

std::shared_ptr<AdMobSdk> AdNetworkSdks::AdMob() {
    if (!S().adMob) Reset();
    return S().adMob;
}

std::shared_ptr<UnityAdsSdk> AdNetworkSdks::Unity() {
    if (!S().unity) Reset();
    return S().unity;
}

void AdNetworkSdks::ConfigureSimulation(SimulationSettings settings) {
    // Both SDKs share this one settings object; it is const, so neither can change it under the
    // other.
    auto shared = std::make_shared<const SimulationSettings>(std::move(settings));
    S().adMob = std::make_shared<SimulatedAdMobSdk>(shared);
    S().unity = std::make_shared<SimulatedUnityAdsSdk>(shared);
}

void AdNetworkSdks::Use(std::shared_ptr<AdMobSdk> adMob, std::shared_ptr<UnityAdsSdk> unity) {
    if (adMob) S().adMob = std::move(adMob);
    if (unity) S().unity = std::move(unity);
}

void AdNetworkSdks::Reset() {
    ConfigureSimulation(SimulationSettings{});
}

bool AdNetworkSdks::CloseShownAd() {
    return SimulatedAdScreen::CloseTopmost();
}

}  // namespace platform::ads
