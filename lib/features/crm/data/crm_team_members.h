#pragma once
// fetchCrmTeamMembers: the farm team for assigning leads. Never fails: any
// failure gives no members, and the pages then hide assignment.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"

namespace hub::crm {

engine::Task<std::vector<nlohmann::json>> fetchCrmTeamMembers(std::shared_ptr<ApiClient> api);

// The member's "employee" "full_name", else its "job_title", else
// "Team member".
std::string crmTeamMemberName(const nlohmann::json& member);

}  // namespace hub::crm
