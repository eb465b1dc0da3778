#include "features/crm/data/crm_team_members.h"

#include "features/farmer_team/data/farmer_team_service.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::crm {

engine::Task<std::vector<nlohmann::json>> fetchCrmTeamMembers(std::shared_ptr<ApiClient> api) {
  farmer_team::FarmerTeamService team(std::move(api));
  try {
    auto reading = team.getMembers();
    co_return co_await reading;
  } catch (...) {
  }
  co_return std::vector<nlohmann::json>{};
}

std::string crmTeamMemberName(const nlohmann::json& member) {
  if (const nlohmann::json* employee = platform::member(member, "employee")) {
    if (auto name = platform::optionalText(*employee, "full_name")) return *name;
  }
  return platform::optionalText(member, "job_title").value_or("Team member");
}

}  // namespace hub::crm
