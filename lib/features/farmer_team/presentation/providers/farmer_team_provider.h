#pragma once
// The employer context of the signed-in user, and the farm team's members and
// permission catalogue as the farmer sees them.

#include <vector>

#include "features/farmer_team/data/team_context_state.h"
#include "features/farmer_team/data/team_member.h"
#include "platform/state/future_provider.h"

namespace hub::farmer_team {

// The service's team context; never fails: every failure is the
// not-employee state.
class TeamContextNotifier : public platform::AsyncNotifier<TeamContextState> {
 public:
  engine::Task<TeamContextState> build() override;
};

inline const auto teamContextProvider = platform::AsyncNotifierProvider<TeamContextNotifier>(
    [] { return std::make_unique<TeamContextNotifier>(); }, "teamContextProvider");

// The member records; fetched again
// on every visit of the page.
engine::Task<std::vector<TeamMember>> fetchTeamMembers(platform::Ref ref);
inline const auto teamMembersProvider =
    platform::FutureProvider<std::vector<TeamMember>>::autoDispose(fetchTeamMembers, "teamMembersProvider");

// The permission catalogue (keys in order, with their descriptions); once
// read, kept for the application's life. A failed read is not kept: the
// page's next visit or refresh asks again.
engine::Task<TeamPermissionCatalog> fetchTeamPermissionsCatalog(platform::Ref ref);
inline const auto teamPermissionsCatalogProvider =
    platform::FutureProvider<TeamPermissionCatalog>(fetchTeamPermissionsCatalog, "teamPermissionsCatalogProvider");

// Invalidates the catalogue when it holds a failure, so that it is read again.
void retryFailedTeamPermissionsCatalog(platform::ProviderContainer& container);

// Invalidates the member list (and a failed catalogue) and waits for the new list.
engine::Task<void> refreshFarmTeamMembers(platform::ProviderContainer* container);

}  // namespace hub::farmer_team
