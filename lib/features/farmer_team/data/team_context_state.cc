/*
 * Reads a user's team context from JSON and supplies the labels and default set of permission
 * keys. Absent or null fields keep their defaults, but an owner id, name, job title or permission
 * list of the wrong type discards everything read so far.
 */
#include "features/farmer_team/data/team_context_state.h"

#include <map>

#include "platform/json/json_values.h"

namespace hub::farmer_team {

TeamContextState TeamContextState::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) return {};
  TeamContextState state;
  // Nothing but a JSON true counts; 1 or "true" reads as false without discarding the rest.
  if (auto it = json.find("is_employee"); it != json.end()) state.isEmployee = it->is_boolean() && it->get<bool>();
  if (auto it = json.find("owner_farmer_id"); it != json.end() && !it->is_null()) {
    // An id sent as "12" returns a fresh state, so an is_employee already read as true is lost
    // too.
    if (!it->is_number_integer()) return {};
    state.ownerFarmerId = it->get<std::int64_t>();
  }
  for (const char* key : {"owner_name", "job_title"}) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) continue;
    if (!it->is_string()) return {};
    (std::string(key) == "owner_name" ? state.ownerName : state.jobTitle) = it->get<std::string>();
  }
  if (auto it = json.find("permissions"); it != json.end() && !it->is_null()) {
    if (!it->is_array()) return {};
    for (const auto& p : *it) state.permissions.push_back(platform::textAsReceived(p));
  }
  return state;
}

std::string permissionLabel(const std::string& key) {
  static const std::map<std::string, std::string> labels = {
      {"farms.view", "Farms"},
      {"farms.manage", "Manage farms"},
      {"records.view", "Records"},
      {"records.manage", "Manage records"},
      {"marketplace.view", "Marketplace"},
      {"marketplace.manage", "Manage products"},
      {"orders.view", "Orders"},
      {"orders.manage", "Manage orders"},
      {"chat.use", "Messages"},
      {"analytics.view", "Analytics"},
  };
  if (auto it = labels.find(key); it != labels.end()) return it->second;
  // A key without a label is shown with its dots spaced out: "eggs.view" becomes "eggs · view".
  std::string out;
  for (char c : key) {
    if (c == '.')
      out += " · ";
    else
      out += c;
  }
  return out;
}

// The list is built once and lives until the program ends, so the returned reference stays valid.
const std::vector<std::string>& defaultEmployeePermissions() {
  static const std::vector<std::string> keys = {"farms.view", "records.view", "orders.view", "chat.use"};
  return keys;
}

}  // namespace hub::farmer_team
