/*
 * Fetches the team's raw records and turns them into the names and ids that assigning needs;
 * fetching and decoding are separate steps, so a failed fetch simply decodes to an empty list.
 */
#include "features/crm/data/crm_team_members.h"

#include "features/farmer_team/data/farmer_team_service.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::crm {

engine::Task<std::vector<nlohmann::json>> fetchCrmTeamMembers(std::shared_ptr<ApiClient> api) {
  farmer_team::FarmerTeamService team(std::move(api));
  try {
    // Awaited inside the try, so a failure while the request is under way is caught too; handing
    // the task back unawaited would let it past the handler.
    auto reading = team.getMembers();
    co_return co_await reading;
  } catch (...) {
  }
  co_return std::vector<nlohmann::json>{};
}

std::string crmTeamMemberName(const nlohmann::json& member) {
  // An employee record without a full name does not end the search: the job title is still tried.
  if (const nlohmann::json* employee = platform::member(member, "employee")) {
    if (auto name = platform::optionalText(*employee, "full_name")) return *name;
  }
  return platform::optionalText(member, "job_title").value_or("Team member");
}

}  // namespace hub::crm

namespace hub::crm {

CrmTeamMember CrmTeamMember::fromJson(const nlohmann::json& member) {
  return {.userId = platform::optionalInt(member, "employee_user_id"), .name = crmTeamMemberName(member)};
}

std::vector<CrmTeamMember> CrmTeamMember::listFrom(const std::vector<nlohmann::json>& members) {
  std::vector<CrmTeamMember> decoded;
  decoded.reserve(members.size());
  for (const auto& member : members) decoded.push_back(fromJson(member));
  return decoded;
}

}  // namespace hub::crm
