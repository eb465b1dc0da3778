#pragma once
// The credit and trust figures of a farmer, as the back end computes them.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::credit_score {

class CreditScoreService {
 public:
  explicit CreditScoreService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}
  // GET "/credit-score/farmers/<id>/summary": the answer's object (an empty
  // one for any other body); raises the client's failure.
  engine::Task<nlohmann::json> getFarmerSummary(std::int64_t farmerId);
  // GET "/credit-score/me": the signed-in farmer's report; an answer that is
  // not an object raises, as does the client's failure.
  engine::Task<nlohmann::json> getMyReport();

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<CreditScoreService> createCreditScoreService(platform::Ref ref);
inline const auto creditScoreServiceProvider =
    platform::Provider<std::shared_ptr<CreditScoreService>>(createCreditScoreService, "creditScoreServiceProvider");

}  // namespace hub::credit_score
