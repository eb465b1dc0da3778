/*
 * Wraps the three sell-assist rule calls over one shared API client; reading and saving build
 * their path in the same helper, so both reach the same rule.
 */
#include "features/seller_tools/data/sell_assist_rules_service.h"

#include <stdexcept>
#include <string>

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"

namespace hub::seller_tools {

namespace {

std::string rulePath(std::int64_t productId) { return "/sell-assist/rules/" + std::to_string(productId); }

}  // namespace

engine::Task<nlohmann::json> SellAssistRulesService::getRule(std::int64_t productId) {
  // This copy lives in the coroutine frame and keeps the client alive across the await, even if
  // the service is destroyed meanwhile.
  auto api = api_;
  auto request = api->get(rulePath(productId));
  auto response = co_await request;
  // Raising keeps a list, text or null from reaching the caller as a rule; applyAutoConfirm turns
  // such a body into {} instead.
  if (!response.data.is_object()) throw std::runtime_error("The rule is not a record");
  co_return std::move(response.data);
}

engine::Task<void> SellAssistRulesService::saveRule(std::int64_t productId, nlohmann::ordered_json rule) {
  auto api = api_;
  auto request = api->put(rulePath(productId), orderedJsonBody(rule));
  co_await request;
}

engine::Task<nlohmann::json> SellAssistRulesService::applyAutoConfirm() {
  auto api = api_;
  auto request = api->post("/sell-assist/rules/apply-auto-confirm");
  auto response = co_await request;
  co_return response.data.is_object() ? std::move(response.data) : nlohmann::json::object();
}

std::shared_ptr<SellAssistRulesService> createSellAssistRulesService(platform::Ref ref) {
  return std::make_shared<SellAssistRulesService>(ref.watch(apiClientProvider));
}

}  // namespace hub::seller_tools
