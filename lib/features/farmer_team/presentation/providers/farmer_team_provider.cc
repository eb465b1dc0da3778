/*
 * Loads the employer context, the members and the permission catalogue through the service, and
 * handles failure differently for each. A failed context becomes the not-employee state, a failed
 * member list an error with readable text, and a failed catalogue stays an error until it is
 * retried.
 */
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"

#include "core/session/session_hooks.h"
#include "features/farmer_team/data/farmer_team_service.h"

namespace hub::farmer_team {
namespace {

// A context read while the server could not be reached (an offline start)
// is fetched again once the session is confirmed.
const SessionHookRegistration teamContextHook{{
    .name = "teamContext",
    .signedIn = [](platform::ProviderContainer& c) { c.invalidate(teamContextProvider); },
}};

}  // namespace

engine::Task<TeamContextState> TeamContextNotifier::build() {
  auto service = ref().read(farmerTeamServiceProvider);
  try {
    auto request = service->getContext();
    // Awaiting inside the try block brings failures of the request itself to the catch.
    co_return co_await request;
  } catch (...) {
    co_return TeamContextState{};
  }
}

engine::Task<std::vector<TeamMember>> fetchTeamMembers(platform::Ref ref) {
  auto service = ref.read(farmerTeamServiceProvider);
  try {
    auto request = service->listMembers();
    co_return co_await request;
  } catch (...) {
    // The page shows this text, so the error is reworded here.
    throw std::runtime_error(apiErrorMessage(std::current_exception()));
  }
}

engine::Task<TeamPermissionCatalog> fetchTeamPermissionsCatalog(platform::Ref ref) {
  auto service = ref.read(farmerTeamServiceProvider);
  auto request = service->getPermissionsCatalog();
  co_return co_await request;
}

void retryFailedTeamPermissionsCatalog(platform::ProviderContainer& container) {
  // Asking exists first avoids reading a catalogue nobody has used yet.
  if (container.exists(teamPermissionsCatalogProvider) && container.read(teamPermissionsCatalogProvider).hasError())
    container.invalidate(teamPermissionsCatalogProvider);
}

engine::Task<void> refreshFarmTeamMembers(platform::ProviderContainer* container) {
  retryFailedTeamPermissionsCatalog(*container);
  // Invalidated before the wait, so that the wait is for the new list.
  container->invalidate(teamMembersProvider);
  try {
    auto waiting = platform::awaitValue(container, teamMembersProvider);
    co_await waiting;
  } catch (...) {
    // The page shows the failure from the provider itself.
  }
}

}  // namespace hub::farmer_team
