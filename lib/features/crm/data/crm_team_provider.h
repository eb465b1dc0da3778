#pragma once
// crmTeamMembersProvider: the farm team as fetchCrmTeamMembers reads it, for
// the pages that assign leads. Fetched when a page first watches it and
// dropped when none does, so each opening asks again.

#include <vector>

#include "features/crm/data/crm_team_members.h"
#include "platform/state/future_provider.h"

namespace hub::crm {

engine::Task<std::vector<CrmTeamMember>> fetchCrmTeam(platform::Ref ref);

inline const auto crmTeamMembersProvider =
    platform::FutureProvider<std::vector<CrmTeamMember>>::autoDispose(fetchCrmTeam, "crmTeamMembersProvider");

}  // namespace hub::crm
