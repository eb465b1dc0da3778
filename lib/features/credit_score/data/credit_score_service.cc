#include "features/credit_score/data/credit_score_service.h"

#include "core/network/api_client_provider.h"

#include <stdexcept>

namespace hub::credit_score {

engine::Task<nlohmann::json> CreditScoreService::getFarmerSummary(std::int64_t farmerId) {
  auto request = api_->get("/credit-score/farmers/" + std::to_string(farmerId) + "/summary");
  ApiResponse response = co_await request;
  // Not an object is a bad answer, not an empty summary: an empty one would
  // show a trust badge with a score of 0.
  if (!response.data.is_object()) throw std::runtime_error("The farmer's credit summary is not a record");
  co_return std::move(response.data);
}

engine::Task<nlohmann::json> CreditScoreService::getMyReport() {
  auto request = api_->get("/credit-score/me");
  ApiResponse response = co_await request;
  if (!response.data.is_object()) throw std::runtime_error("The credit report is not a record");
  co_return std::move(response.data);
}

std::shared_ptr<CreditScoreService> createCreditScoreService(platform::Ref ref) {
  return std::make_shared<CreditScoreService>(ref.watch(apiClientProvider));
}

}  // namespace hub::credit_score
