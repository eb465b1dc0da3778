/*
 * Carries the console's account requests to the API and decodes what comes back. Lists go through
 * the shared console helpers for their items and total, while single-account actions build on
 * userPath. Creating and listing use the admin routes, but reading, saving, deleting and changing
 * the state of an account use "/users/<id>". The methods keep no state between calls, so a caller
 * must ask again to see the effect of a change.
 */
#include "features/admin/data/admin_users_service.h"

#include "core/network/api_client_provider.h"
#include "features/admin/data/console_list_body.h"
#include "platform/json/json_fields.h"

namespace hub::admin {

using nlohmann::json;

engine::Task<UserListAnswer> AdminUsersService::getUsers(UserListQuery query, int page) {
  QueryParameters params{{"page", std::to_string(page)}, {"page_size", std::to_string(kConsolePageSize)}};
  if (query.role) params.emplace_back("role", *query.role);
  // Only an unset search is left out; one that is set but empty is still sent as an empty
  // parameter.
  if (query.search) params.emplace_back("search", *query.search);
  auto api = api_;
  auto request = api->get("/admin/users", std::move(params));
  auto response = co_await request;
  UserListAnswer answer;
  for (const json& item : consoleListItems(response.data)) {
    // The try sits inside the loop so that one bad record costs only its own row: 20 items with
    // one refused give 20 entries, 19 of them users. Errors other than JsonFieldError still fail
    // the page.
    try {
      answer.rows.push_back(UserModel::fromJson(item));
    } catch (const platform::JsonFieldError&) {
      answer.rows.push_back(std::nullopt);
    }
  }
  answer.total = consoleListTotal(response.data);
  co_return answer;
}

engine::Task<void> AdminUsersService::createUser(NewConsoleAccount account) {
  auto api = api_;
  auto request = api->post("/admin/users", account.toJson());
  co_await request;
}

engine::Task<void> AdminUsersService::activateUser(std::int64_t id) {
  auto api = api_;
  auto request = api->post(userPath(id) + "/activate");
  co_await request;
}

engine::Task<void> AdminUsersService::deactivateUser(std::int64_t id) {
  auto api = api_;
  auto request = api->post(userPath(id) + "/deactivate");
  co_await request;
}

engine::Task<void> AdminUsersService::deleteUser(std::int64_t id) {
  auto api = api_;
  auto request = api->del(userPath(id));
  co_await request;
}

engine::Task<std::optional<AdminUserDetail>> AdminUsersService::getUser(std::int64_t id) {
  auto api = api_;
  auto request = api->get(userPath(id));
  auto response = co_await request;
  // Tested before decoding, because fromJson requires an object and an empty body has to give
  // none.
  if (consoleEmptyBody(response.data)) co_return std::nullopt;
  co_return AdminUserDetail::fromJson(response.data, id);
}

engine::Task<void> AdminUsersService::updateUser(std::int64_t id, AdminUserUpdate update) {
  auto api = api_;
  auto request = api->put(userPath(id), update.toJson());
  co_await request;
}

engine::Task<bool> AdminUsersService::verifyUser(std::int64_t id) {
  auto api = api_;
  auto request = api->post(userPath(id) + "/verify");
  auto response = co_await request;
  // The result is the state the answer reports, not whether the request worked. The object test
  // comes first, so a body of another kind gives false without a field lookup.
  co_return response.data.is_object() && platform::flagOr(response.data, "is_verified", false);
}

engine::Task<bool> AdminUsersService::unverifyUser(std::int64_t id) {
  auto api = api_;
  auto request = api->post(userPath(id) + "/unverify");
  auto response = co_await request;
  // Here false is the expected outcome: the account is no longer reported as verified.
  co_return response.data.is_object() && platform::flagOr(response.data, "is_verified", false);
}

engine::Task<DeletionRequestsAnswer> AdminUsersService::getDeletionRequests(int page) {
  auto api = api_;
  auto request = api->get("/admin/deletion-requests", QueryParameters{{"page", std::to_string(page)},
                                                                      {"page_size", std::to_string(kConsolePageSize)}});
  auto response = co_await request;
  DeletionRequestsAnswer answer;
  // Unlike getUsers, nothing is caught here: a record that DeletionRequest refuses fails the whole
  // page.
  for (const json& item : consoleListItems(response.data)) answer.rows.push_back(DeletionRequest::fromJson(item));
  answer.total = consoleListTotal(response.data);
  co_return answer;
}

engine::Task<void> AdminUsersService::approveDeletionRequest(std::int64_t id) {
  auto api = api_;
  auto request = api->post("/admin/deletion-requests/" + std::to_string(id) + "/approve");
  co_await request;
}

std::shared_ptr<AdminUsersService> createAdminUsersService(platform::Ref ref) {
  return std::make_shared<AdminUsersService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
