/*
 * Builds the sources for the farm, product and order lists, which differ only in their query,
 * their service call and the action they ask permission for. Products and orders share one
 * service. The list runs a source's server with a query and a page; the check, the call and
 * consoleNumberedPage then follow in that order.
 */
#include "features/admin/presentation/providers/admin_market_lists.h"

#include "features/admin/data/admin_farms_service.h"
#include "features/admin/data/admin_market_service.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/providers/admin_console_lists.h"

namespace hub::admin {

platform::ListSource<AdminFarm, AdminFarmQuery> adminFarmsSource(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  auto service = ref.watch(adminFarmsServiceProvider);
  platform::ListSource<AdminFarm, AdminFarmQuery> source;
  source.paging = platform::ListPaging::numbered;
  // The captures belong to the lambda object, not to the coroutine frame. After the co_await only
  // the answer and the page parameter are used, so code added there should not count on viewer or
  // service.
  source.server = [viewer, service](AdminFarmQuery query, int page) -> engine::Task<platform::ListPage<AdminFarm>> {
    requireConsoleAllowed(ConsoleAction::ListFarms, viewer);
    auto asking = service->getFarms(std::move(query), page);
    AdminFarmsAnswer answer = co_await asking;
    // The total decides whether more follow: 45 farms make 3 pages, so page 2 reports more and
    // page 3 does not.
    co_return consoleNumberedPage(std::move(answer.rows), answer.total, page);
  };
  return source;
}

platform::ListSource<AdminProduct, std::optional<std::string>> adminProductsSource(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  auto service = ref.watch(adminMarketServiceProvider);
  platform::ListSource<AdminProduct, std::optional<std::string>> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [viewer, service](std::optional<std::string> status,
                                    int page) -> engine::Task<platform::ListPage<AdminProduct>> {
    requireConsoleAllowed(ConsoleAction::ListProducts, viewer);
    // The status is moved into the call and must not be read afterwards; a none is passed on as it
    // is.
    auto asking = service->getProducts(std::move(status), page);
    auto answer = co_await asking;
    co_return consoleNumberedPage(std::move(answer.rows), answer.total, page);
  };
  return source;
}

platform::ListSource<AdminOrder, std::optional<std::string>> adminOrdersSource(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  auto service = ref.watch(adminMarketServiceProvider);
  platform::ListSource<AdminOrder, std::optional<std::string>> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [viewer, service](std::optional<std::string> status,
                                    int page) -> engine::Task<platform::ListPage<AdminOrder>> {
    // Orders have their own action, so a viewer may be allowed products and still be refused here
    // before any request is made.
    requireConsoleAllowed(ConsoleAction::ListOrders, viewer);
    auto asking = service->getOrders(std::move(status), page);
    auto answer = co_await asking;
    co_return consoleNumberedPage(std::move(answer.rows), answer.total, page);
  };
  return source;
}

}  // namespace hub::admin
