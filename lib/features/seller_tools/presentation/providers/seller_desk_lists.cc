/*
 * Connects the seller desk's two lists to the seller service. Each source function gives the list
 * holder a server callback, which wraps the complete set of rows in a single ListPage.
 */
#include "features/seller_tools/presentation/providers/seller_desk_lists.h"

#include "features/marketplace/data/marketplace_seller_service.h"

namespace hub::seller_tools {

namespace {

using Service = std::shared_ptr<marketplace::MarketplaceSellerService>;

engine::Task<platform::ListPage<SellerInboxEntry>> inboxPage(Service service) {
  auto reading = sellerInbox(std::move(service));
  platform::ListPage<SellerInboxEntry> page;
  page.rows = co_await reading;
  co_return page;
}

engine::Task<platform::ListPage<UnsettledOrder>> unsettledPage(Service service) {
  auto reading = unsettledOrders(std::move(service));
  platform::ListPage<UnsettledOrder> page;
  page.rows = co_await reading;
  co_return page;
}

}  // namespace

platform::ListSource<SellerInboxEntry, std::monostate> sellerInboxSource(platform::Ref ref) {
  // Watched, not read once, so the list depends on the service provider and follows a change of
  // service.
  auto service = ref.watch(marketplace::marketplaceSellerServiceProvider);
  platform::ListSource<SellerInboxEntry, std::monostate> source;
  // Both arguments are ignored: there is no query, and the one page holds everything. The service
  // is captured by value, so the callback keeps it alive.
  source.server = [service](std::monostate, int) { return inboxPage(service); };
  return source;
}

platform::ListSource<UnsettledOrder, std::monostate> unsettledOrdersSource(platform::Ref ref) {
  auto service = ref.watch(marketplace::marketplaceSellerServiceProvider);
  platform::ListSource<UnsettledOrder, std::monostate> source;
  // Same contract as the inbox source: whatever page is asked for, the answer is the whole list.
  source.server = [service](std::monostate, int) { return unsettledPage(service); };
  return source;
}

}  // namespace hub::seller_tools
