#pragma once
// The employer context of the signed-in user, and the farm team's members and
// permission catalogue as the farmer sees them.

#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/farmer_team/data/team_context_state.h"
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
engine::Task<std::vector<nlohmann::json>> fetchTeamMembers(platform::Ref ref);
inline const auto teamMembersProvider =
    platform::FutureProvider<std::vector<nlohmann::json>>::autoDispose(fetchTeamMembers, "teamMembersProvider");

// The permission catalogue: "permissions" (keys in order) and
// "descriptions"; once read, kept for the application's life. A failed read
// is not kept: the page's next visit or refresh asks again.
engine::Task<nlohmann::json> fetchTeamPermissionsCatalog(platform::Ref ref);
inline const auto teamPermissionsCatalogProvider =
    platform::FutureProvider<nlohmann::json>(fetchTeamPermissionsCatalog, "teamPermissionsCatalogProvider");

// Invalidates the catalogue when it holds a failure, so that it is read again.
void retryFailedTeamPermissionsCatalog(platform::ProviderContainer& container);

// Invalidates the member list (and a failed catalogue) and waits for the new list.
engine::Task<void> refreshFarmTeamMembers(platform::ProviderContainer* container);

// The text of a failed team request: the answer's "detail", else a non-empty
// text body, else the failure's message.
std::string apiErrorMessage(std::exception_ptr error);

}  // namespace hub::farmer_team
