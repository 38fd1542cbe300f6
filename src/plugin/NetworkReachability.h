#pragma once
// Whether the device can reach the internet, as far as it knows without asking anyone: on the desktop,
// whether some network interface other than the loopback one is up with an address. Tests (and a
// user without a network who wants the offline path) can fix the answer.
#include <optional>

namespace BrelkPlugin {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class DeviceNetwork {
public:
    static NetworkReachability InternetReachability();
    // A fixed answer instead of the interfaces' (none: ask the interfaces again).
    static void SetOverride(std::optional<NetworkReachability> reachability);
};

}  // namespace BrelkPlugin
