/*
 * Lists marketplace products with a status filter and carries out the choices from each card's
 * menu. Filter and page live in the notifier of adminProductsListProvider, and every load here
 * passes both through setQuery. Approving, rejecting and deleting check the viewer's permission,
 * send through sendReported, and only on success show a message and reload. Rejecting and deleting
 * first ask in a dialog, and giving no reason or not confirming ends them before anything is sent.
 */
#include "features/admin/presentation/pages/admin_market_products_tab.h"

#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_market_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/providers/admin_market_lists.h"
#include "features/admin/presentation/widgets/admin_dialogs.h"
#include "features/admin/presentation/widgets/console_send.h"
#include "features/admin/presentation/widgets/console_status_controls.h"
#include "features/admin/presentation/widgets/market_admin_cards.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::admin {
namespace {

using namespace engine;
namespace paths = marketplace::paths;

// Asks for confirmation and reduces the dialog's three outcomes to two: "Delete" gives true, while
// "Cancel" and closing without an answer both give false.
Task<bool> confirmProductDelete(BuildContext& context) {
  auto asking = showDialog<bool>(context, [](BuildContext& c) {
    const auto& scheme = theme::themeOf(c).colorScheme;
    return AlertDialog("Delete Product", "Are you sure you want to delete this product?",
                       {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                        FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                                      .label = "Delete",
                                      .style = {.background = scheme.error, .foreground = scheme.onError}})});
  });
  const std::optional<bool> yes = co_await asking;
  // An empty answer counts as no, so deleting always takes an explicit press.
  co_return yes.value_or(false);
}

class AdminMarketProductsTabState final : public platform::ConsumerState<AdminMarketProductsTab> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& shown = ref.watch(adminProductsListProvider);
    // Taken after the watch, so the highlighted filter and the rows below it are refreshed
    // together.
    const std::optional<std::string> status = products().query();
    Node body =
        widgets::listStateView(shown,
                               {.loadingMessage = "Loading products\u2026",
                                .onRetry = [this] { reload(); },
                                .errorText = [](std::exception_ptr) { return std::string("Failed to load products"); }},
                               [&](const platform::ListState<AdminProduct>& s) { return list(context, s); });
    // The bar stays over the empty state: "All" can always be chosen again.
    return Column({.crossAxis = CrossAxisAlignment::Stretch},
                  {statusFilterBar(adminProductStatuses(), status,
                                   [this](std::optional<std::string> chosen) {
                                     // A new filter starts at page 1, because a page number from
                                     // the old filter may not exist under the new one.
                                     detach(products().setQuery(std::move(chosen), 1));
                                   }),
                   Expanded(std::move(body))});
  }

 private:
  AdminProductsList& products() { return ref().notifier(adminProductsListProvider); }
  int shownPage() { return std::max(1, ref().read(adminProductsListProvider).page); }
  // Keeps the current filter and raises a page below 1 to 1: "previous" on page 1 asks for 0 and
  // gets 1.
  void goTo(int page) { detach(products().setQuery(products().query(), std::max(1, page))); }
  void reload() { goTo(shownPage()); }
  platform::Router& router() { return platform::Router::of(context()); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }
  // Reads the viewer anew at each call, so a role that changed while a dialog was open is taken
  // into account.
  bool allowed(ConsoleAction action) { return ConsolePermissions::allows(action, ref().read(consoleViewerProvider)); }

  Node list(BuildContext& context, const platform::ListState<AdminProduct>& s) {
    // Only the list area is replaced; the filter bar sits outside it in build.
    if (s.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "inventory", .title = "No products found", .message = "Products will appear here"});
    std::vector<Node> cards;
    for (const AdminProduct& product : s.rows()) {
      Node card = make<ProductAdminCard>(ProductAdminCardProps{
          .product = product,
          .onTap = [this, id = product.id.value_or(0)] { detach(router().pushAny(paths::productRoute(id))); },
          .onMenu = [this, product](ProductMenuChoice c) { return menu(c, product); }});
      // The key, such as product/7, ties a card to its product when rows move or vanish after a
      // reload. Without an id no distinct key can be formed, so none is set.
      cards.push_back(product.id ? std::move(card).withKey("product/" + std::to_string(*product.id)) : std::move(card));
    }
    // The pager steps from this captured number, so from page 4 it asks for 3 or 5.
    const int page = std::max(1, s.page);
    // Returns setQuery's task to the refresh gesture, where goTo would detach it.
    return Refresh({.onRefresh = [this] { return products().setQuery(products().query(), shownPage()); }},
                   cardList(std::move(cards), {consolePagerRow(
                                                  page, s.total.value_or(0), [this, page] { goTo(page - 1); },
                                                  [this, page] { goTo(page + 1); })}));
  }

  // Takes the product by value, as the card it came from may be rebuilt while the coroutine waits.
  // Products without an id are ignored.
  Task<void> menu(ProductMenuChoice choice, AdminProduct product) {
    if (!product.id) co_return;
    const std::int64_t id = *product.id;
    switch (choice) {
      case ProductMenuChoice::view: {
        // Detached, since viewing changes nothing that the list would have to reload for.
        detach(router().pushAny(paths::productRoute(id)));
        co_return;
      }
      case ProductMenuChoice::edit: {
        // Awaited, unlike view: the edit may have changed the product, so the list reloads once
        // the pushed page closes, whether or not anything was saved.
        auto editing = router().pushAny(paths::productRoute(id, "edit"));
        co_await editing;
        reload();
        co_return;
      }
      case ProductMenuChoice::approve: {
        auto approving = approve(id);
        co_await approving;
        co_return;
      }
      case ProductMenuChoice::reject: {
        auto rejecting = reject(id);
        co_await rejecting;
        co_return;
      }
      case ProductMenuChoice::remove: {
        auto removing = remove(id);
        co_await removing;
        co_return;
      }
    }
  }

  Task<void> approve(std::int64_t id) {
    // Approval has no dialog, so the permission check comes first and a refusal ends quietly.
    if (!allowed(ConsoleAction::ApproveProduct)) co_return;
    auto sending = sendReported(*this, ref().read(adminMarketServiceProvider)->approveProduct(id));
    // sendReported's result decides: on false the success message and the reload are both skipped.
    if (!co_await sending) co_return;
    message("Product approved successfully");
    reload();
  }

  Task<void> reject(std::int64_t id) {
    auto asking = showAdminRejectReasonDialog(context(), "Reject product listing");
    const std::optional<std::string> reason = co_await asking;
    // The reason is tested first, so cancelling ends here whatever the viewer's rights. The
    // permission is checked after the dialog, so it holds for the moment of sending.
    if (!reason || !allowed(ConsoleAction::RejectProduct)) co_return;
    auto sending = sendReported(*this, ref().read(adminMarketServiceProvider)->rejectProduct(id, *reason));
    if (!co_await sending) co_return;
    message("Product rejected");
    reload();
  }

  Task<void> remove(std::int64_t id) {
    auto asking = confirmProductDelete(context());
    const bool yes = co_await asking;
    // Confirmation and permission must both hold before the delete request is created.
    if (!yes || !allowed(ConsoleAction::DeleteProduct)) co_return;
    auto sending = sendReported(*this, ref().read(adminMarketServiceProvider)->deleteProduct(id));
    if (!co_await sending) co_return;
    message("Product deleted successfully");
    // Fetches the same page again, so the deleted row goes and later products move up to fill its
    // place.
    reload();
  }
};

}  // namespace

std::unique_ptr<StateBase> AdminMarketProductsTab::createState() const {
  return std::make_unique<AdminMarketProductsTabState>();
}

}  // namespace hub::admin
