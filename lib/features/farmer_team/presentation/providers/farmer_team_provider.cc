#include "features/farmer_team/presentation/providers/farmer_team_provider.h"

#include "core/network/api_client_provider.h"
#include "platform/json/json_values.h"
#include "shared/session/session_hooks.h"

namespace hub::farmer_team {
namespace {

// The next user of this window must not inherit the last one's employer; the
// context is fetched again for whoever signs in.
const SessionHookRegistration teamContextHook{{
    .name = "teamContext",
    .signedOut =
        [](platform::ProviderContainer& c) {
          // Cleared in place rather than rebuilt: a rebuild would ask the
          // server about a user who has just signed out.
          if (c.exists(teamContextProvider))
            c.notifier(teamContextProvider).setState(platform::AsyncValue<TeamContextState>::data(TeamContextState{}));
        },
    .signedIn = [](platform::ProviderContainer& c) { c.invalidate(teamContextProvider); },
}};

}  // namespace

engine::Task<TeamContextState> TeamContextNotifier::build() {
  auto api = ref().read(apiClientProvider);
  try {
    auto request = api->get("/farmer-team/context");
    ApiResponse response = co_await request;
    if (response.statusCode != 200) co_return TeamContextState{};
    co_return TeamContextState::fromJson(response.data);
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
  auto api = ref.read(apiClientProvider);
  ApiResponse response;
  try {
    auto request = api->get("/farmer-team/members");
    response = co_await request;
  } catch (...) {
    throw std::runtime_error(apiErrorMessage(std::current_exception()));
  }
  if (response.statusCode != 200 || !response.data.is_object())
    throw std::runtime_error("Failed to load team members (HTTP " + std::to_string(response.statusCode) + ")");
  std::vector<nlohmann::json> members;
  auto it = response.data.find("items");
  if (it != response.data.end() && it->is_array())
    for (const auto& m : *it) members.push_back(m);
  co_return members;
}

engine::Task<nlohmann::json> fetchTeamPermissionsCatalog(platform::Ref ref) {
  auto api = ref.read(apiClientProvider);
  auto request = api->get("/farmer-team/permissions");
  ApiResponse response = co_await request;
  if (response.statusCode == 200 && response.data.is_object()) co_return response.data;
  co_return nlohmann::json::object();
}

engine::Task<void> refreshFarmTeamMembers(platform::ProviderContainer* container) {
  container->invalidate(teamMembersProvider);
  try {
    auto waiting = platform::awaitValue(container, teamMembersProvider);
    co_await waiting;
  } catch (...) {
    // The page shows the failure from the provider itself.
  }
}

}  // namespace hub::farmer_team
