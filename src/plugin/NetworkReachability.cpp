/*
 * Answers from the fixed value when one is set, else by walking the interface list afresh on each
 * question. Nothing is sent, so a positive answer means a running link, not a working connection.
 */
#include "plugin/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>

namespace BrelkPlugin {
namespace {
// -1 stands for no override, as the enum's own values start at 0.
std::atomic<int> g_override{-1};

NetworkReachability fromInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An entry may have no address, so this test must precede the read of sa_family.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) up = true;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
}  // namespace

NetworkReachability DeviceNetwork::InternetReachability() {
    int o = g_override.load();
    if (o >= 0) return static_cast<NetworkReachability>(o);
    return fromInterfaces();
}

void DeviceNetwork::SetOverride(std::optional<NetworkReachability> r) { g_override = r ? static_cast<int>(*r) : -1; }

}  // namespace BrelkPlugin
