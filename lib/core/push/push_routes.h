#pragma once
// Where a push message leads: an external page, or an in-app route taken from
// its action URL or its notification type.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub {

using PushData = std::map<std::string, nlohmann::json>;

// The trimmed "action_url", or nothing when missing or blank.
std::optional<std::string> extractActionUrl(const PushData& data);
// Whether the trimmed text starts with "http://" or "https://".
bool isExternalUrl(const std::string& text);
// The action URL with a leading "/", else the route of "notification_type".
std::optional<std::string> resolveRouteFromMessage(const PushData& data);
// The route of one notification type, or nothing for an unlisted type.
std::optional<std::string> routeForNotificationType(const std::string& type);

}  // namespace hub
