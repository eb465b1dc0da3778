#pragma once
// crmTeamMembersProvider: the farm team as fetchCrmTeamMembers reads it, for
// the pages that assign leads. Fetched when a page first watches it and
// dropped when none does, so each opening asks again.

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/state/future_provider.h"

namespace hub::crm {

engine::Task<std::vector<nlohmann::json>> fetchCrmTeam(platform::Ref ref);

inline const auto crmTeamMembersProvider =
    platform::FutureProvider<std::vector<nlohmann::json>>::autoDispose(fetchCrmTeam, "crmTeamMembersProvider");

}  // namespace hub::crm
