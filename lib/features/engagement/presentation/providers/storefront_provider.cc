/*
 * Makes two requests one after the other: the storefront, whose failure leaves the task as an
 * exception, then the farmer's credit summary for the same id.
 */
#include "features/engagement/presentation/providers/storefront_provider.h"

#include "features/credit_score/data/credit_score_service.h"
#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<Storefront> fetchStorefront(platform::Ref ref, std::int64_t farmerId) {
  auto service = ref.read(engagementServiceProvider);
  auto answer = co_await service->getStorefront(farmerId);
  Storefront store = Storefront::fromJson(answer);
  auto credit = ref.read(credit_score::creditScoreServiceProvider);
  try {
    auto summary = co_await credit->getFarmerSummary(farmerId);
    // Assigned only after the parse has succeeded, so a bad answer leaves the field as it was.
    store.creditSummary = credit_score::CreditSummary::fromJson(summary);
  } catch (...) {
    // The trust badge is left out; the storefront shows without it.
  }
  co_return store;
}

}  // namespace hub::engagement
