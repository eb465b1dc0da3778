#include "features/crm/data/crm_team_provider.h"

#include "core/network/api_client_provider.h"
#include "features/crm/data/crm_team_members.h"

namespace hub::crm {

engine::Task<std::vector<nlohmann::json>> fetchCrmTeam(platform::Ref ref) {
  auto api = ref.watch(apiClientProvider);
  co_return co_await fetchCrmTeamMembers(std::move(api));
}

}  // namespace hub::crm
