/*
 * Shows a paged list of invoice summaries and lets an invoice's public share be revoked. The state
 * subscribes to the list provider, opens the list at the start and again on auth changes, and
 * build draws whatever list state it watches. Rows and page number stay in the provider; refresh,
 * retry and the footer all go through goToPage. A revoke runs in a fixed order: confirm, send,
 * message, then a reload of the page on show.
 */
#include "features/admin/presentation/pages/admin_accounting_page.h"

#include <algorithm>

#include "core/session/auth_provider.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_accounting_service.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/admin_review_lists.h"
#include "features/admin/presentation/widgets/admin_paginated_footer.h"
#include "features/admin/presentation/widgets/console_colors.h"
#include "features/admin/presentation/widgets/console_send.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

Task<bool> confirmRevoke(BuildContext& context) {
  auto asking = showDialog<bool>(context, [](BuildContext& c) {
    return AlertDialog("Revoke public share?", "The customer link for this invoice will stop working.",
                       {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Cancel"}),
                        FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                                      .label = "Revoke",
                                      .style = {.background = kConsoleRed, .foreground = Color(0xFFFFFFFF)}})});
  });
  // A dialog that ends without an answer counts as a refusal, so only pop(true) from the Revoke
  // button lets the caller go on.
  const std::optional<bool> answer = co_await asking;
  co_return answer.value_or(false);
}

class AdminAccountingPageState final : public platform::ConsumerState<AdminAccountingPage> {
 public:
  void initState() override {
    // The callback does nothing; what counts is the subscription, which gives the list a listener
    // for as long as this state lives.
    keepList_ = ref().listenManual(invoiceSummariesListProvider, [](const auto&, const auto&) {});
    invoices().open();
    // The callback ignores both of its arguments, so any change of the auth state reopens the
    // list, not just a different user.
    keepSession_ = ref().listenManual(authProvider, [this](const auto&, const AuthState&) { invoices().open(); });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The value is dropped; the watch is there to rebuild the page when the session changes.
    ref.watch(authProvider);
    const auto& shown = ref.watch(invoiceSummariesListProvider);
    Node body =
        widgets::listStateView(shown, {.loadingMessage = "Loading invoices\u2026", .onRetry = [this] { reload(); }},
                               [&](const platform::ListState<InvoiceSummary>& s) { return list(s); });
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Accounting oversight",
              .leading = widgets::appBarBackButton(context, kAdminDashboardLocation),
              .actions = {IconButton({.onPressed = [this] { reload(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = std::move(body)});
  }

 private:
  InvoiceSummariesList& invoices() { return ref().notifier(invoiceSummariesListProvider); }
  // A stored page below 1 is raised to 1, so a reload never asks for page 0.
  int shownPage() { return std::max(1, ref().read(invoiceSummariesListProvider).page); }
  void reload() { detach(invoices().goToPage(shownPage())); }

  Node list(const platform::ListState<InvoiceSummary>& s) {
    if (s.empty())
      return make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "receipt_long",
                                         .title = "No invoices",
                                         .message = "Farmer invoices appear here for platform review"});
    std::vector<Node> rows;
    for (const InvoiceSummary& invoice : s.rows()) rows.push_back(row(invoice));
    // The footer handlers capture the page that was drawn: from page 3 they ask for 2 and 4. A
    // missing total is handed to the footer as 0.
    const int page = std::max(1, s.page);
    rows.push_back(make<AdminPaginatedFooter>(
        AdminPaginatedFooterProps{.page = page,
                                  .total = s.total.value_or(0),
                                  .pageSize = kConsolePageSize,
                                  .onPrevious = [this, page] { detach(invoices().goToPage(page - 1)); },
                                  .onNext = [this, page] { detach(invoices().goToPage(page + 1)); }}));
    // The handler returns the load's task instead of detaching it, so Refresh can tell when the
    // reload ends.
    return Refresh({.onRefresh = [this] { return invoices().goToPage(shownPage()); }},
                   ListView(std::move(rows), EdgeInsets::all(12)));
  }

  Node row(const InvoiceSummary& invoice) {
    Node trailing;
    // The id is both the argument of the call and part of the action key, so a shared invoice
    // without one gets no button. The id in the key keeps the rows' actions apart.
    if (invoice.hasPublicShare && invoice.id) {
      const std::int64_t id = *invoice.id;
      trailing = IconButton({.action = [this, id] { return revokeShare(id); },
                             .icon = "link_off",
                             .actionKey = "revoke_share/" + std::to_string(id),
                             .tooltip = "Revoke public link",
                             .style = {.foreground = kConsoleRed}});
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile(
            {.title = Text(invoice.number), .subtitle = Text(invoice.subtitle()), .trailing = std::move(trailing)}),
        .margin = EdgeInsets::symmetric(0, 4)});
  }

  Task<void> revokeShare(std::int64_t id) {
    auto asking = confirmRevoke(context());
    // A refusal here, or a false result from the send below, returns before the success message
    // and the reload.
    if (!co_await asking) co_return;
    auto sending = sendReported(*this, ref().read(adminAccountingServiceProvider)->revokeShare(id), "");
    if (!co_await sending) co_return;
    showFloatingMessage(context(), {.text = "Share revoked"});
    // The revoke button is drawn from the row's hasPublicShare, so the rows must be fetched again
    // for it to go. The page is read after the send and may differ from the one on show when the
    // button was pressed.
    auto reloading = invoices().goToPage(shownPage());
    co_await reloading;
  }

  platform::ProviderSubscription keepList_, keepSession_;
};

}  // namespace

std::unique_ptr<StateBase> AdminAccountingPage::createState() const {
  return std::make_unique<AdminAccountingPageState>();
}

}  // namespace hub::admin
