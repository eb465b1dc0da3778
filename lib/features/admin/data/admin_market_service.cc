/*
 * Carries the console's marketplace requests: product listings and their moderation, orders and
 * their settlement, and one order in full. Both lists share pageQuery for the request and the
 * console body helpers for the answer. Paths come from the marketplace path functions, so a
 * changed route is changed there. The methods that change something discard the answer's body, and
 * callers must reload to see the effect.
 */
#include "features/admin/data/admin_market_service.h"

#include "core/network/api_client_provider.h"
#include "core/utils/text.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/data/console_list_body.h"
#include "features/marketplace/data/marketplace_paths.h"

namespace hub::admin {

using nlohmann::json;
namespace paths = marketplace::paths;

namespace {

// Builds the query of both lists. Without a status the parameter is left out; page 2 sends page=2
// with the console's common page size.
QueryParameters pageQuery(const std::optional<std::string>& status, int page) {
  QueryParameters params{{"page", std::to_string(page)}, {"page_size", std::to_string(kConsolePageSize)}};
  if (status) params.emplace_back("status", *status);
  return params;
}

}  // namespace

// The payment status is written in every case, while method and reference are optional: they are
// trimmed first, and one that is blank after that is left out instead of being sent as "".
json AdminSettlement::toJson() const {
  json body = json::object();
  body["payment_status"] = paymentStatus;
  const std::string m = trim(method);
  const std::string r = trim(reference);
  if (!m.empty()) body["payment_method"] = m;
  if (!r.empty()) body["payment_reference"] = r;
  return body;
}

engine::Task<AdminPagedAnswer<AdminProduct>> AdminMarketService::getProducts(std::optional<std::string> status,
                                                                             int page) {
  auto api = api_;
  auto request = api->get(paths::adminProducts(), pageQuery(status, page));
  auto response = co_await request;
  AdminPagedAnswer<AdminProduct> answer;
  for (const json& item : consoleListItems(response.data)) answer.rows.push_back(AdminProduct::fromJson(item));
  // The total comes from the answer, not from the number of rows, which cover a single page.
  answer.total = consoleListTotal(response.data);
  co_return answer;
}

engine::Task<void> AdminMarketService::approveProduct(std::int64_t id) {
  auto api = api_;
  auto request = api->post(paths::adminProductChild(id, "approve"));
  co_await request;
}

engine::Task<void> AdminMarketService::rejectProduct(std::int64_t id, std::string reason) {
  json body = json::object();
  // The reason is moved from the coroutine's own copy and sent unchecked, even when empty.
  body["reason"] = std::move(reason);
  auto api = api_;
  auto request = api->post(paths::adminProductChild(id, "reject"), std::move(body));
  co_await request;
}

engine::Task<void> AdminMarketService::deleteProduct(std::int64_t id) {
  auto api = api_;
  auto request = api->del(paths::adminProduct(id));
  co_await request;
}

engine::Task<AdminPagedAnswer<AdminOrder>> AdminMarketService::getOrders(std::optional<std::string> status, int page) {
  auto api = api_;
  auto request = api->get(paths::adminOrders(), pageQuery(status, page));
  auto response = co_await request;
  AdminPagedAnswer<AdminOrder> answer;
  for (const json& item : consoleListItems(response.data)) answer.rows.push_back(AdminOrder::fromJson(item));
  answer.total = consoleListTotal(response.data);
  co_return answer;
}

engine::Task<void> AdminMarketService::settleOrder(std::int64_t id, AdminSettlement settlement) {
  auto api = api_;
  // The body is built before the coroutine waits, from a settlement that it owns by value.
  auto request = api->post(paths::adminOrderChild(id, "settlement"), settlement.toJson());
  co_await request;
}

// Loads an order and its actions log together. An error raised by either await leaves the
// function, so the caller gets both parts or the error, not half a page.
engine::Task<AdminOrderPage> AdminMarketService::getOrderPage(std::int64_t id) {
  auto api = api_;
  // Both are on their way before either is awaited.
  auto order = api->get(paths::adminOrder(id));
  auto actions = api->get(paths::adminOrderChild(id, "actions"));
  auto orderAnswer = co_await order;
  auto actionsAnswer = co_await actions;
  AdminOrderPage page;
  // An empty body leaves the order unset, which the caller must check before reading it. Parsing
  // it would give an order with blank fields instead.
  if (!consoleEmptyBody(orderAnswer.data)) page.order = AdminOrderDetail::fromJson(orderAnswer.data);
  // An actions answer that is not an array gives an empty log and no error, so the order can still
  // be shown.
  if (actionsAnswer.data.is_array())
    for (const json& action : actionsAnswer.data) page.actions.push_back(adminOrderActionFromJson(action));
  co_return page;
}

std::shared_ptr<AdminMarketService> createAdminMarketService(platform::Ref ref) {
  // The client comes from ref.watch and is shared with its other holders; the service keeps no
  // other state.
  return std::make_shared<AdminMarketService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
