/*
 * Translates NetworkManager's state number and connection type into a LinkKind, and a LinkKind
 * into a lower-case name. linkKindFor checks the state first and consults the type only when the
 * state leaves a link possible.
 */
#include "platform/connectivity/link_kind.h"

namespace platform::connectivity {

LinkKind linkKindForConnectionType(std::string_view type) {
  if (type.empty()) return LinkKind::none;
  // Names match exactly, case included; an unlisted name ends as other, not none.
  if (type == "802-11-wireless" || type == "wifi-p2p" || type == "802-11-olpc-mesh" || type == "wimax")
    return LinkKind::wifi;
  if (type == "802-3-ethernet" || type == "pppoe" || type == "infiniband") return LinkKind::ethernet;
  if (type == "gsm" || type == "cdma") return LinkKind::mobile;
  if (type == "vpn" || type == "wireguard" || type == "tun" || type == "ip-tunnel") return LinkKind::vpn;
  if (type == "bluetooth") return LinkKind::bluetooth;
  return LinkKind::other;  // bond, bridge, vlan, team, loopback, future types
}

LinkKind linkKindFor(std::uint32_t connectivityState, std::string_view primaryConnectionType) {
  constexpr std::uint32_t kConnectivityNone = 1;
  // The state overrides the type: "gsm" with state 1 is none, with state 0 or 4 it is mobile.
  if (connectivityState == kConnectivityNone) return LinkKind::none;
  return linkKindForConnectionType(primaryConnectionType);
}

const char* linkKindName(LinkKind kind) {
  switch (kind) {
    case LinkKind::none: return "none";
    case LinkKind::wifi: return "wifi";
    case LinkKind::ethernet: return "ethernet";
    case LinkKind::mobile: return "mobile";
    case LinkKind::vpn: return "vpn";
    case LinkKind::bluetooth: return "bluetooth";
    case LinkKind::other: return "other";
  }
  // Reached only when the value is none of the enumerators.
  return "other";
}

}  // namespace platform::connectivity
