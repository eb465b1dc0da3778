/*
 * Reads the API client, awaits the raw team records and decodes them; a failed fetch arrives here
 * as an empty list.
 */
#include "features/crm/data/crm_team_provider.h"

#include "core/network/api_client_provider.h"

namespace hub::crm {

engine::Task<std::vector<CrmTeamMember>> fetchCrmTeam(platform::Ref ref) {
  auto api = ref.watch(apiClientProvider);
  auto fetching = fetchCrmTeamMembers(std::move(api));
  co_return CrmTeamMember::listFrom(co_await fetching);
}

}  // namespace hub::crm
