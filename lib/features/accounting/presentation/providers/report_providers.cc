#include "features/accounting/presentation/providers/report_providers.h"

namespace hub::accounting {

std::pair<std::optional<platform::DateTime>, std::optional<platform::DateTime>> profitAndLossRange(
    const std::string& period, const platform::DateTime& now) {
  if (period == "month") return {platform::DateTime::local(now.year(), now.month(), 1), now};
  if (period == "year") return {platform::DateTime::local(now.year(), 1, 1), now};
  return {std::nullopt, std::nullopt};
}

engine::Task<Json> fetchProfitAndLoss(platform::Ref ref, std::string period) {
  auto [start, end] = profitAndLossRange(period, platform::DateTime::now());
  auto service = ref.read(accountingServiceProvider);
  co_return co_await service->getProfitAndLoss(start, end);
}

}  // namespace hub::accounting
