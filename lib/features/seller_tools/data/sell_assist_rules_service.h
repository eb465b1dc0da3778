#pragma once
// SellAssistRulesService: a listing's auto-confirm rule under
// "/sell-assist/rules/". It hands back the decoded answers and catches
// nothing; the rules tab decides what a failure shows.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::seller_tools {

class SellAssistRulesService {
 public:
  explicit SellAssistRulesService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/sell-assist/rules/<id>": the rule object; any other answer raises.
  engine::Task<nlohmann::json> getRule(std::int64_t productId);
  // PUT "/sell-assist/rules/<id>" with the rule; the answer is not read.
  engine::Task<void> saveRule(std::int64_t productId, nlohmann::ordered_json rule);
  // POST "/sell-assist/rules/apply-auto-confirm" without a body: the answer
  // object (an empty one for any other body).
  engine::Task<nlohmann::json> applyAutoConfirm();

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<SellAssistRulesService> createSellAssistRulesService(platform::Ref ref);

inline const auto sellAssistRulesServiceProvider = platform::Provider<std::shared_ptr<SellAssistRulesService>>(
    createSellAssistRulesService, "sellAssistRulesServiceProvider");

}  // namespace hub::seller_tools
