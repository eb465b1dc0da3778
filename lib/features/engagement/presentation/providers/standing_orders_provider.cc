/*
 * Hands the view flag to the service and parses what comes back in the order received; no
 * filtering happens here, and one failed parse fails the whole list.
 */
#include "features/engagement/presentation/providers/standing_orders_provider.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<std::vector<StandingOrder>> fetchStandingOrders(platform::Ref ref, bool asFarmer) {
  auto service = ref.read(engagementServiceProvider);
  auto items = co_await service->getStandingOrders(asFarmer);
  std::vector<StandingOrder> orders;
  orders.reserve(items.size());
  for (const auto& item : items) orders.push_back(StandingOrder::fromJson(item));
  co_return orders;
}

}  // namespace hub::engagement
