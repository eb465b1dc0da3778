/*
 * Loads one order's page for a viewer who passes the permission check.
 */
#include "features/admin/presentation/providers/admin_order_page_provider.h"

#include "features/admin/data/admin_market_service.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/providers/admin_console_lists.h"

namespace hub::admin {

engine::Task<AdminOrderPage> fetchAdminOrderPage(platform::Ref ref, std::int64_t orderId) {
  // Watched, so the fetch depends on the viewer; the service below is only read and adds no
  // dependency.
  requireConsoleAllowed(ConsoleAction::ViewOrder, ref.watch(consoleViewerProvider));
  auto asking = ref.read(adminMarketServiceProvider)->getOrderPage(orderId);
  co_return co_await asking;
}

}  // namespace hub::admin
