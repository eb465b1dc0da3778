/*
 * Asks the seller service for one day's run sheet and converts the answer with runSheetStops;
 * errors pass on to whoever awaits the task.
 */
#include "features/seller_tools/presentation/providers/run_sheet_provider.h"

#include "features/marketplace/data/marketplace_seller_service.h"

namespace hub::seller_tools {

engine::Task<std::vector<RunSheetStop>> fetchRunSheet(platform::Ref ref, std::string day) {
  auto service = ref.read(marketplace::marketplaceSellerServiceProvider);
  auto asking = service->getRunSheet(std::move(day));
  const auto answer = co_await asking;
  co_return runSheetStops(answer);
}

}  // namespace hub::seller_tools
