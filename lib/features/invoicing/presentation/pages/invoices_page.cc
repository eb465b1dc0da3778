/*
 * Shows the invoices as a list of cards and opens the page behind a card or the new invoice
 * button. The data comes from a watched provider, and the state keeps no copy of its own. Both
 * ways out go through open(), which waits for the opened page to close and then invalidates the
 * provider, so the list is read again.
 */
#include "features/invoicing/presentation/pages/invoices_page.h"

#include "features/accounting/presentation/providers/books_providers.h"
#include "features/invoicing/locations/invoice_locations.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::invoicing {

using namespace engine;

namespace {

constexpr Color kPendingPickupBlue = 0xFF1E88E5;

class InvoicesPageState final : public platform::ConsumerState<InvoicesPage> {
  // What changed there (a new invoice, a payment) shows once it closes.
  Task<void> open(std::string location) {
    // Waiting here is what delays the refresh until the user is back; invalidating right after the
    // push would miss changes made on the opened page. The refresh follows even when nothing was
    // changed.
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    ref().invalidate(accounting::invoicesProvider);
  }

  Node list(const std::vector<accounting::InvoiceSummary>& invoices) {
    if (invoices.empty())
      return make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "receipt_long",
                                         .title = "No invoices yet",
                                         .message = "Create an invoice or generate one from an order"});
    std::vector<Node> cards;
    for (const auto& invoice : invoices) {
      std::vector<Node> badges = {make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
          .label = invoice.status, .color = widgets::CommerceStatusBadge::colorFor(invoice.status)})};
      // Comes in addition to the status badge, so an invoice can carry both, with the status
      // first.
      if (invoice.awaitingPickup)
        badges.push_back(make<widgets::CommerceStatusBadge>(
            widgets::CommerceStatusBadgeProps{.label = "Pending pickup", .color = kPendingPickupBlue}));
      // Stays empty for an invoice without an id, since there is no location to open; the card is
      // still listed.
      Callback onTap;
      if (invoice.id) {
        // The callback gets its own copy of the location, because it runs long after this loop and
        // must not depend on the invoice reference.
        const std::string location = invoiceLocation(*invoice.id);
        onTap = [this, location] { detach(open(location)); };
      }
      cards.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
          .title = invoice.title(),
          .icon = "receipt_long",
          .color = 0xFFFF7A00,
          .subtitle = invoice.subtitle(),
          .onTap = std::move(onTap),
          .badge = Row({.size = MainAxisSize::Min, .spacing = 6}, std::move(badges))}));
    }
    // The larger bottom inset, 88 against 16 on the other sides, lets the last card scroll clear
    // of the floating button.
    return ListView(std::move(cards), EdgeInsets::ltrb(16, 16, 16, 88));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The retry goes through this->ref() because the parameter ref hides the member of that name,
    // and capturing the parameter would tie a later tap to a reference from this build.
    Node body = widgets::asyncValueView(
        ref.watch(accounting::invoicesProvider),
        {.loadingMessage = "Loading invoices…",
         .onRetry = [this] { this->ref().invalidate(accounting::invoicesProvider); }},
        [&](const std::vector<accounting::InvoiceSummary>& invoices) { return list(invoices); });
    // The floating button belongs to the scaffold, not the body, so a new invoice can be started
    // while the list is loading or has failed.
    return Scaffold(
        {.appBar = AppBar({.titleText = "Invoices", .leading = widgets::appBarBackButton(context, "/accounting")}),
         .body = std::move(body),
         .floatingButton = ExtendedFloatingButton({.onPressed = [this] { detach(open("/accounting/invoices/new")); },
                                                   .label = "New invoice",
                                                   .icon = "add"})});
  }
};

}  // namespace

std::unique_ptr<StateBase> InvoicesPage::createState() const { return std::make_unique<InvoicesPageState>(); }

}  // namespace hub::invoicing
