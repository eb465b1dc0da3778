/*
 * Requests one page of the actions log and turns the answer, a bare JSON array without a total,
 * into records.
 */
#include "features/admin/data/admin_actions_service.h"

#include "core/network/api_client_provider.h"

namespace hub::admin {

engine::Task<std::vector<AdminActionRecord>> AdminActionsService::getActions(int page,
                                                                             std::optional<std::string> actionType) {
  QueryParameters params{{"page", std::to_string(page)}, {"page_size", std::to_string(kActionsPageSize)}};
  // An empty category is still sent; leaving the parameter out takes an absent one.
  if (actionType) params.emplace_back("action_type", *actionType);
  auto api = api_;
  auto request = api->get("/admin/actions", std::move(params));
  auto response = co_await request;
  // Checked before the loop, so a body of another shape raises instead of passing for an empty
  // page. An empty array is valid and gives no rows.
  if (response.statusCode != 200 || !response.data.is_array()) throw AdminActionsNotLoaded();
  std::vector<AdminActionRecord> rows;
  for (const auto& item : response.data) rows.push_back(AdminActionRecord::fromJson(item));
  co_return rows;
}

std::shared_ptr<AdminActionsService> createAdminActionsService(platform::Ref ref) {
  return std::make_shared<AdminActionsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
