/*
 * Fetches one page of whichever oversight list the caller's endpoint names and turns each item
 * into an OversightRecord; it also deletes engagement posts by id. Item and total extraction are
 * left to the shared console list helpers.
 */
#include "features/admin/data/admin_oversight_service.h"

#include "core/network/api_client_provider.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/data/console_list_body.h"

namespace hub::admin {

engine::Task<OversightAnswer> AdminOversightService::getRecords(std::string endpoint, int page) {
  QueryParameters params{{"page", std::to_string(page)}, {"page_size", std::to_string(kConsolePageSize)}};
  auto api = api_;
  auto request = api->get(std::move(endpoint), std::move(params));
  auto response = co_await request;
  OversightAnswer answer;
  const auto& items = consoleListItems(response.data);
  // Each record also gets its position within this page, counted from 0: the first row of page 2
  // gets 0 again, not 20.
  for (std::size_t i = 0; i < items.size(); ++i) answer.rows.push_back(OversightRecord::fromJson(items[i], i));
  answer.total = consoleListTotal(response.data);
  co_return answer;
}

engine::Task<void> AdminOversightService::deletePost(std::int64_t id) {
  auto api = api_;
  auto request = api->del("/admin/oversight/engagement/posts/" + std::to_string(id));
  co_await request;
}

std::shared_ptr<AdminOversightService> createAdminOversightService(platform::Ref ref) {
  return std::make_shared<AdminOversightService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
