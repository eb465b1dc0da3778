/*
 * Loads one side's price offers by handing the role string to the offers service and wrapping the
 * returned rows as a list page.
 */
#include "features/marketplace/presentation/providers/offers_list_provider.h"

#include "features/marketplace/data/marketplace_offers_service.h"

namespace hub::marketplace {

namespace {

// The service is taken by value, so the coroutine keeps it alive while the request is awaited.
engine::Task<platform::ListPage<PriceOffer>> offersOf(std::shared_ptr<MarketplaceOffersService> service,
                                                      std::string role) {
  auto listing = service->offersFor(std::move(role));
  platform::ListPage<PriceOffer> page;
  page.rows = co_await listing;
  co_return page;
}

}  // namespace

platform::ListSource<PriceOffer, std::string> offersSource(platform::Ref ref) {
  auto service = ref.watch(marketplaceOffersServiceProvider);
  platform::ListSource<PriceOffer, std::string> source;
  source.server = [service](std::string role, int) { return offersOf(service, std::move(role)); };
  return source;
}

}  // namespace hub::marketplace
