#pragma once
// fetchCrmTeamMembers: the farm team for assigning leads. Never fails: any
// failure gives no members, and the pages then hide assignment.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"

namespace hub::crm {

engine::Task<std::vector<nlohmann::json>> fetchCrmTeamMembers(std::shared_ptr<ApiClient> api);

// The member's "employee" "full_name", else its "job_title", else
// "Team member".
std::string crmTeamMemberName(const nlohmann::json& member);

// A member as the assigning pages offer it.
struct CrmTeamMember {
  std::optional<std::int64_t> userId;  // "employee_user_id"; none: it cannot be assigned
  std::string name;                    // crmTeamMemberName

  static CrmTeamMember fromJson(const nlohmann::json& member);
  static std::vector<CrmTeamMember> listFrom(const std::vector<nlohmann::json>& members);

  bool operator==(const CrmTeamMember&) const = default;
};

}  // namespace hub::crm
