/*
 * Lists farms and carries out the administrators' decisions on them. The list goes through the
 * console's shared paging and body helpers; the decisions address a single farm through farmPath
 * and return nothing from the answer, so a caller that wants the new state has to load the list
 * again.
 */
#include "features/admin/data/admin_farms_service.h"

#include "core/network/api_client_provider.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/data/console_list_body.h"

namespace hub::admin {

using nlohmann::json;

engine::Task<AdminFarmsAnswer> AdminFarmsService::getFarms(AdminFarmQuery query, int page) {
  QueryParameters params{{"page", std::to_string(page)}, {"page_size", std::to_string(kConsolePageSize)}};
  if (query.status) params.emplace_back("status", *query.status);
  // An empty search is dropped, but an empty status that is set would be sent.
  if (query.search && !query.search->empty()) params.emplace_back("search", *query.search);
  auto api = api_;
  auto request = api->get("/admin/farms", std::move(params));
  auto response = co_await request;
  AdminFarmsAnswer answer;
  for (const json& item : consoleListItems(response.data)) answer.rows.push_back(AdminFarm::fromJson(item));
  answer.total = consoleListTotal(response.data);
  co_return answer;
}

engine::Task<void> AdminFarmsService::approveFarm(std::int64_t id) {
  auto api = api_;
  // For farm 7 this posts to "/admin/farms/7/approve", without a body.
  auto request = api->post(farmPath(id) + "/approve");
  co_await request;
}

engine::Task<void> AdminFarmsService::rejectFarm(std::int64_t id, std::string reason) {
  json body = json::object();
  // The reason is sent as given, even when empty; no check is made here.
  body["reason"] = std::move(reason);
  auto api = api_;
  auto request = api->post(farmPath(id) + "/reject", std::move(body));
  co_await request;
}

engine::Task<void> AdminFarmsService::updateFarmStatus(std::int64_t id, std::string status) {
  json body = json::object();
  body["status"] = std::move(status);
  auto api = api_;
  // This goes to the farm's own path, not to a child path as approval and rejection do. The status
  // text is not checked against a list.
  auto request = api->put(farmPath(id), std::move(body));
  co_await request;
}

std::shared_ptr<AdminFarmsService> createAdminFarmsService(platform::Ref ref) {
  return std::make_shared<AdminFarmsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
