/*
 * Lists the bills as cards, each opening its bill and, when unpaid, offering a payment in place.
 * build() watches billsProvider and passes loaded bills to list(), which makes one card() per
 * bill. Payments and returns from other pages change the list only by invalidating that provider,
 * so what is shown comes from a new read, not from local edits.
 */
#include <memory>

#include "core/network/format_api_error.h"
#include "features/accounting/data/accounting_service.h"
#include "features/bills_expenses/locations/bill_locations.h"
#include "features/bills_expenses/presentation/pages/bill_pages.h"
#include "features/bills_expenses/presentation/providers/bills_providers.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::bills_expenses {

using namespace engine;

namespace {

class BillsPageState final : public platform::ConsumerState<BillsPage> {
  // Used for a bill's page and for the new-bill editor. The list is read again once the push has
  // completed, provided this page is still there.
  Task<void> open(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    if (mounted()) ref().invalidate(billsProvider);
  }

  // Runs as the button's action, so its task spans the whole payment. An error is turned into text
  // inside the handler and shown after the mounted() check; the list is invalidated only on
  // success.
  Task<void> pay(std::int64_t id) {
    std::optional<std::string> failure;
    try {
      auto service = ref().read(accounting::accountingServiceProvider);
      auto paying = service->recordBillPayment(id);
      co_await paying;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (!mounted()) co_return;
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    ref().invalidate(billsProvider);
  }

  Node card(const Bill& bill) {
    const std::string status = bill.statusText();
    const Color color = widgets::CommerceStatusBadge::colorFor(status);
    // Copied out of the bill because the callbacks run long after this build, when the list behind
    // the reference may have been replaced.
    const auto id = bill.id;
    std::string subtitle = bill.issueDateText + " · " + bill.totalText + " MWK";
    // Stays empty for a paid bill or one without an id, as there is nothing to pay or no way to
    // name it. The key carries the id, so bill 7 uses "bill-pay/7". A bill without an id also gets
    // an empty onTap.
    Node trailing;
    // Each row's "Pay" is busy on its own while its payment is recorded.
    if (!bill.isPaid() && id)
      trailing = TonalButton({.action = [this, id = *id] { return pay(id); },
                              .label = "Pay",
                              .actionKey = "bill-pay/" + std::to_string(*id)});
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = bill.title(),
        .icon = "receipt",
        .color = kBillRed,
        .subtitle = std::move(subtitle),
        .onTap = id ? Callback([this, id = *id] { detach(open(billLocation(id))); }) : Callback(),
        .trailing = std::move(trailing),
        .badge =
            make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{.label = status, .color = color})});
  }

  Node list(const std::vector<Bill>& bills) {
    // Reached only with loaded data, so an empty list means there are no bills, not that loading
    // is still going on.
    if (bills.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "request_quote", .title = "No bills yet", .message = "Vendor bills you owe will appear here"});
    std::vector<Node> cards;
    for (const auto& bill : bills) cards.push_back(card(bill));
    return ListView(std::move(cards), EdgeInsets::ltrb(16, 16, 16, 88));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The retry goes through this->ref(), since the parameter ref hides the member function and is
    // only borrowed for this build.
    Node body = widgets::asyncValueView(
        ref.watch(billsProvider),
        {.loadingMessage = "Loading bills…", .onRetry = [this] { this->ref().invalidate(billsProvider); }},
        [&](const std::vector<Bill>& bills) { return list(bills); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Bills (AP)", .leading = widgets::appBarBackButton(context, "/accounting")}),
         .body = std::move(body),
         .floatingButton = FloatingButton(
             {.onPressed = [this] { detach(open("/accounting/bills/new")); }, .icon = "add", .tooltip = "New bill"})});
  }
};

}  // namespace

std::unique_ptr<StateBase> BillsPage::createState() const { return std::make_unique<BillsPageState>(); }

}  // namespace hub::bills_expenses
