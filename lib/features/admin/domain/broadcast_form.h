#pragma once
// The broadcast form's rules: the roles it offers (in the order "Select all"
// picks them), the types, and the checks of its title, body and link. A
// broadcast's link is opened by every recipient's inbox and push banner, so
// it must be empty, an https address, or a link the in-app link rule accepts.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/routing/route.h"

namespace hub::admin {

// Role value, chip label.
const std::vector<std::pair<std::string, std::string>>& broadcastRoles();
// Type value, label.
const std::vector<std::pair<std::string, std::string>>& broadcastTypes();
// "Farmer, Customer": the labels of `roles`, in their order.
std::string broadcastRoleLabels(const std::vector<std::string>& roles);

std::optional<std::string> broadcastTitleError(const std::string& title);
std::optional<std::string> broadcastBodyError(const std::string& body);
inline constexpr const char* kBroadcastLinkRefused = "Enter an https:// address or an app route";
// None when `link`, trimmed, is empty, an https:// address with a host and no
// blanks, or an in-app link of `routes`.
std::optional<std::string> broadcastLinkError(const std::vector<platform::RouteNode>& routes, const std::string& link);

// The note under the form for the chosen type.
std::string broadcastTypeNote(const std::string& type);

}  // namespace hub::admin
