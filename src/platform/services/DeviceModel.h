#pragma once
// The machine's model name as the firmware reports it (DMI product name), for the "X-DEVICE"
// header of service requests.
#include <string>

namespace platform {

class DeviceModel {
public:
    // The name used when the firmware reports none.
    static constexpr const char* FALLBACK = "Linux PC";

    // Reads the DMI product name under `root` (tests pass a fake tree; "/" on a real system):
    // sys/class/dmi/id/product_name, then sys/devices/virtual/dmi/id/product_name. Trimmed and
    // free of control characters (it travels in an HTTP header); FALLBACK when both are missing,
    // empty, or a vendor placeholder.
    static std::string Read(const std::string& root);
    // The model of this machine, read once.
    static const std::string& Get();
};

}  // namespace platform
