#pragma once
// The kind of network link the platform reports for the current primary
// connection, and how NetworkManager's own vocabulary maps onto it.

#include <cstdint>
#include <string_view>

namespace platform::connectivity {

enum class LinkKind { none, wifi, ethernet, mobile, vpn, bluetooth, other };

// NetworkManager's connection type names ("802-11-wireless", "gsm", ...).
// An empty name means there is no primary connection.
LinkKind linkKindForConnectionType(std::string_view type);

// NetworkManager's connectivity state 1 ("none") means no link at all; every
// other state (unknown, portal, limited, full) counts as a link of the primary
// connection's kind, so a captive portal still reads as a link.
LinkKind linkKindFor(std::uint32_t connectivityState, std::string_view primaryConnectionType);

const char* linkKindName(LinkKind kind);

}  // namespace platform::connectivity
