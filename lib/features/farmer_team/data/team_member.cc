/*
 * Turns the team answers into records and a draft into a request body. Reading is lenient: a
 * missing or null text stays unset and a permission list of another kind counts as empty, so one
 * odd field does not cost the whole member.
 */
#include "features/farmer_team/data/team_member.h"

#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::farmer_team {

using nlohmann::json;

namespace {

std::optional<std::string> textOf(const json* value) {
  if (!value || value->is_null()) return std::nullopt;
  return platform::textAsReceived(*value);
}

}  // namespace

TeamMember TeamMember::fromJson(const json& record) {
  TeamMember m;
  try {
    // A missing or unusable id leaves m.id unset, and the other fields are still read.
    m.id = platform::requiredInt(record, "id");
  } catch (const platform::JsonFieldError&) {
  }
  m.fullName = textOf(platform::memberAt(record, {"employee", "full_name"}));
  m.email = textOf(platform::memberAt(record, {"employee", "email"}));
  m.jobTitle = textOf(platform::member(record, "job_title"));
  const json* list = platform::member(record, "permissions");
  if (list && list->is_array())
    for (const auto& k : *list) m.permissions.push_back(platform::textAsReceived(k));
  return m;
}

TeamPermissionCatalog TeamPermissionCatalog::fromJson(const json& catalog) {
  TeamPermissionCatalog c;
  const json& descriptions = platform::objectAt(catalog, "descriptions");
  for (const auto& k : platform::arrayAt(catalog, "permissions")) {
    std::string key = platform::textAsReceived(k);
    // A key without a description is shown as itself.
    std::string label = textOf(platform::member(descriptions, key)).value_or(key);
    c.permissions.push_back({std::move(key), std::move(label)});
  }
  return c;
}

json TeamMemberDraft::toJson() const {
  // An empty title is sent as null, so an edit can clear it; permissions always go out as the full
  // list.
  json body = {{"job_title", jobTitle.empty() ? json(nullptr) : json(jobTitle)}, {"permissions", permissions}};
  if (account) {
    body["full_name"] = account->fullName;
    body["email"] = account->email;
    body["password"] = account->password;
  }
  return body;
}

}  // namespace hub::farmer_team
