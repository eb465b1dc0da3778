/*
 * Supplies the fixed role and type choices of the broadcast form and checks its title, body and
 * link. Each check looks at a trimmed copy and returns the message to show, or none when the field
 * passes. The caller's text is left untrimmed.
 */
#include "features/admin/domain/broadcast_form.h"

#include <algorithm>
#include <cctype>

#include "core/routing/in_app_link.h"
#include "core/utils/text.h"

namespace hub::admin {

namespace {

bool httpsAddress(const std::string& link) {
  constexpr std::string_view kScheme = "https://";
  if (link.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(link[i])) != kScheme[i]) return false;
  const std::string rest = link.substr(kScheme.size());
  if (rest.front() == '/' || rest.front() == '@') return false;  // no host
  // Taking each byte as unsigned lets UTF-8 bytes above 0x7F pass; as signed values they could be
  // negative and would count as control characters.
  return std::none_of(rest.begin(), rest.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F || c == '\\'; });
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& broadcastRoles() {
  static const std::vector<std::pair<std::string, std::string>> roles{{"farmer", "Farmer"},
                                                                      {"customer", "Customer"},
                                                                      {"moderator", "Moderator"},
                                                                      {"admin", "Admin"},
                                                                      {"super_admin", "Super admin"}};
  return roles;
}

const std::vector<std::pair<std::string, std::string>>& broadcastTypes() {
  static const std::vector<std::pair<std::string, std::string>> types{{"general", "General"},
                                                                      {"app_update", "App update"}};
  return types;
}

// A role outside the table is shown by its own value: {"farmer", "vet"} gives "Farmer, vet".
std::string broadcastRoleLabels(const std::vector<std::string>& roles) {
  std::string out;
  for (const std::string& role : roles) {
    std::string label = role;
    for (const auto& [value, name] : broadcastRoles())
      if (value == role) label = name;
    if (!out.empty()) out += ", ";
    out += label;
  }
  return out;
}

std::optional<std::string> broadcastTitleError(const std::string& title) {
  if (trim(title).empty()) return "Title is required";
  return std::nullopt;
}

std::optional<std::string> broadcastBodyError(const std::string& body) {
  if (trim(body).empty()) return "Body is required";
  return std::nullopt;
}

std::optional<std::string> broadcastLinkError(const std::vector<platform::RouteNode>& routes, const std::string& link) {
  const std::string trimmed = trim(link);
  // Blanks around the link do no harm, but a blank inside an https address fails that test and
  // leaves only the in-app rule to accept it.
  if (trimmed.empty() || httpsAddress(trimmed) || routing::isInAppLink(routes, trimmed)) return std::nullopt;
  return std::string(kBroadcastLinkRefused);
}

// Any type other than "app_update" gets the "Learn more" note.
std::string broadcastTypeNote(const std::string& type) {
  return type == "app_update" ? "If you include a link, users will see an \u201cUpdate now\u201d button in the popup."
                              : "If you include a link, users will see a \u201cLearn more\u201d button in the popup.";
}

}  // namespace hub::admin
