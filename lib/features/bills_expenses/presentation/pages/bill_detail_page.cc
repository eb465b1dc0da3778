/*
 * Shows one bill with its summary, notes and lines, and lets an unpaid one be edited or marked as
 * paid. build() watches billProvider for the page's id and passes a loaded bill to details(). The
 * page keeps no copy of the bill: after an edit or a payment it invalidates the provider, and the
 * fresh value redraws everything, including which actions are offered.
 */
#include <memory>

#include "core/network/format_api_error.h"
#include "features/accounting/data/accounting_service.h"
#include "features/bills_expenses/locations/bill_locations.h"
#include "features/bills_expenses/presentation/pages/bill_pages.h"
#include "features/bills_expenses/presentation/providers/bills_providers.h"
#include "platform/intl/date_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/section_header.h"

namespace hub::bills_expenses {

using namespace engine;

namespace {

constexpr Color kLineOrange = 0xFFFF7A00;

std::string dayText(const std::optional<platform::DateTime>& day) {
  return day ? platform::formatDate(*day, "yMMMd") : "—";
}

class BillDetailPageState final : public platform::ConsumerState<BillDetailPage> {
  // Awaits the push before invalidating, so the bill is read again after the pushed page is done
  // with, not while it is opening. This page may be gone by then, hence the mounted() check before
  // ref() is used.
  Task<void> open(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    if (mounted()) ref().invalidate(billProvider(widget().id));
  }

  // A failure is stored as text and shown after the try block, so that one mounted() check guards
  // every later use of context() and ref(). On failure nothing is invalidated: the bill stays as
  // shown and the button remains for another try.
  Task<void> markPaid() {
    std::optional<std::string> failure;
    try {
      auto service = ref().read(accounting::accountingServiceProvider);
      auto paying = service->recordBillPayment(widget().id);
      co_await paying;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (!mounted()) co_return;
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Bill marked as paid"});
    ref().invalidate(billProvider(widget().id));
    // The list draws its own status badge and "Pay" button from billsProvider, so it has to be
    // read again too.
    ref().invalidate(billsProvider);
  }

  Node details(const Bill& bill) {
    const std::string status = bill.statusText();
    const Color color = widgets::CommerceStatusBadge::colorFor(status);
    std::vector<Node> summary = {
        // The column stretches its children: the badge keeps its own width.
        Align(Alignment::centerLeft(),
              make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{.label = status, .color = color})),
        SizedBox(std::nullopt, 12),
        make<widgets::CommerceMetricRow>(
            widgets::CommerceMetricRowProps{.label = "Total due", .value = bill.totalText + " MWK", .emphasize = true}),
        make<widgets::CommerceMetricRow>(
            widgets::CommerceMetricRowProps{.label = "Issue date", .value = dayText(bill.issueDate)}),
    };
    // Tests the flag, not the parsed day: a due date that was sent but can't be read still gets
    // its row, with "—" as the value, while a bill without one gets no row.
    if (bill.hasDueDate)
      summary.push_back(make<widgets::CommerceMetricRow>(
          widgets::CommerceMetricRowProps{.label = "Due date", .value = dayText(bill.dueDate)}));
    std::vector<Node> children = {make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = bill.vendorName.value_or("Vendor bill"),
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(summary)),
        .icon = "receipt",
        .accentColor = kBillRed})};
    if (bill.notes && !bill.notes->empty()) {
      children.push_back(SizedBox(std::nullopt, 12));
      children.push_back(Text(*bill.notes));
    }
    children.push_back(SizedBox(std::nullopt, 16));
    children.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Line items", .icon = "list"}));
    // Amounts are printed as received, without parsing or rounding: "12.8" shows as "12.8 MWK".
    for (const auto& line : bill.lines) {
      children.push_back(make<widgets::CommerceRecordCard>(
          widgets::CommerceRecordCardProps{.title = line.description.value_or("Line"),
                                           .icon = "shopping_bag",
                                           .color = kLineOrange,
                                           .subtitle = "Expense line",
                                           .trailing = Text(line.amountText + " MWK")}));
    }
    children.push_back(SizedBox(std::nullopt, 24));
    // A missing status counts as unpaid, so the button is shown for it as well.
    if (!bill.isPaid())
      children.push_back(FilledButton(
          {.action = [this] { return markPaid(); }, .label = "Mark as paid", .icon = "paid", .fullWidth = true}));
    return ListView(std::move(children), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& bill = ref.watch(billProvider(widget().id));
    std::vector<Node> actions;
    // Editing is offered only once the bill is loaded and known to be unpaid; while loading or
    // after an error there is no status to judge by.
    if (bill.hasValue() && !bill.value()->isPaid())
      actions.push_back(IconButton({.onPressed = [this] { detach(open(billEditLocation(widget().id))); },
                                    .icon = "edit",
                                    .tooltip = "Edit bill"}));
    // The parameter ref hides the member function of the same name, so the retry callback has to
    // write this->ref(). It also runs after build() has returned, and so must not capture the
    // parameter by reference.
    Node body = widgets::asyncValueView(
        bill,
        {.loadingMessage = "Loading bill…", .onRetry = [this] { this->ref().invalidate(billProvider(widget().id)); }},
        [&](const Bill& b) { return details(b); });
    return Scaffold({.appBar = AppBar({.titleText = bill.hasValue() ? bill.value()->title() : "Bill",
                                       .leading = widgets::appBarBackButton(context, "/accounting/bills"),
                                       .actions = std::move(actions)}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> BillDetailPage::createState() const { return std::make_unique<BillDetailPageState>(); }

}  // namespace hub::bills_expenses
