#include "features/farmer_team/presentation/providers/farmer_team_provider.h"

#include "core/network/api_request_error.h"
#include "core/session/session_hooks.h"
#include "features/farmer_team/data/farmer_team_service.h"
#include "platform/json/json_values.h"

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
    std::optional<nlohmann::json> answer = co_await request;
    if (!answer) co_return TeamContextState{};
    co_return TeamContextState::fromJson(*answer);
  } catch (...) {
    co_return TeamContextState{};
  }
}

std::string apiErrorMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    if (const auto& r = e.response()) {
      if (r->data.is_object()) {
        auto it = r->data.find("detail");
        if (it != r->data.end() && !it->is_null()) return platform::textAsReceived(*it);
      }
      if (r->data.is_string() && !r->data.get<std::string>().empty()) return r->data.get<std::string>();
    }
    if (e.message()) return *e.message();
    return e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Request failed";
  }
}

engine::Task<std::vector<nlohmann::json>> fetchTeamMembers(platform::Ref ref) {
  auto service = ref.read(farmerTeamServiceProvider);
  try {
    auto request = service->getMembers();
    co_return co_await request;
  } catch (...) {
    throw std::runtime_error(apiErrorMessage(std::current_exception()));
  }
}

engine::Task<nlohmann::json> fetchTeamPermissionsCatalog(platform::Ref ref) {
  auto service = ref.read(farmerTeamServiceProvider);
  auto request = service->getPermissionsCatalog();
  co_return co_await request;
}

void retryFailedTeamPermissionsCatalog(platform::ProviderContainer& container) {
  if (container.exists(teamPermissionsCatalogProvider) && container.read(teamPermissionsCatalogProvider).hasError())
    container.invalidate(teamPermissionsCatalogProvider);
}

engine::Task<void> refreshFarmTeamMembers(platform::ProviderContainer* container) {
  retryFailedTeamPermissionsCatalog(*container);
  container->invalidate(teamMembersProvider);
  try {
    auto waiting = platform::awaitValue(container, teamMembersProvider);
    co_await waiting;
  } catch (...) {
    // The page shows the failure from the provider itself.
  }
}

}  // namespace hub::farmer_team
