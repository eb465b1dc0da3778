/*
 * Shows seven accounting reports that share one frame and differ in their provider and cards. Each
 * state watches its provider, leaves loading, failure and retry to asyncValueView, and turns the
 * finished value into widgets; the figures arrive as text and are not calculated here. All the
 * states derive from ReportPageState, through which four of them offer a CSV export. An export
 * runs from the button through runExport(), which reports the outcome on the page, to the free
 * function exportCsv(), which downloads and saves.
 */
#include "features/accounting/presentation/pages/report_pages.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "core/network/format_api_error.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_utils.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/presentation/providers/report_providers.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_stat_chip.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"
#include "shared/widgets/section_header.h"

namespace hub::accounting {

using namespace engine;

namespace {

constexpr Color kReportOrange = 0xFFFF7A00;
constexpr Color kReportGreen = 0xFF2E7D32;
constexpr Color kReportRed = 0xFFC62828;

// The strings come by value and are moved into the card, so callers can pass temporaries or
// copies. The trailing text carries the row's figure.
Node recordCard(std::string title, std::string subtitle, const char* icon, Color color, std::string trailing) {
  return make<widgets::CommerceRecordCard>(
      widgets::CommerceRecordCardProps{.title = std::move(title),
                                       .icon = icon,
                                       .color = color,
                                       .subtitle = std::move(subtitle),
                                       .trailing = Text(std::move(trailing), {.style = {.fontWeight = 600}})});
}

// The list scrolls by itself and therefore needs a bounded height; the profit and loss page
// provides it by wrapping its result in Expanded.
Node cardList(std::vector<Node> cards) { return ListView(std::move(cards), EdgeInsets::all(16)); }

// Holds bare pointers and owns nothing, so the texts must outlive the call that uses them. The
// callers here pass string literals.
struct EmptyText {
  const char* icon;
  const char* title;
  const char* message;
};

// Common body of the reports that are plain lists of rows. The icon and colour apply to every
// card, while `empty` has its own icon and is used only when there are no rows.
Node rowsOrEmpty(const std::vector<ReportRow>& rows, EmptyText empty, const char* icon, Color color) {
  if (rows.empty())
    return make<widgets::EmptyStateWidget>(
        widgets::EmptyStateWidgetProps{.icon = empty.icon, .title = empty.title, .message = empty.message});
  std::vector<Node> cards;
  for (const auto& row : rows) cards.push_back(recordCard(row.title, row.subtitle, icon, color, row.figure));
  return cardList(std::move(cards));
}

using DownloadCsv = Task<Bytes> (AccountingService::*)();

// Downloads and writes one export. Not a member of the page's state: a
// state's coroutines end with the page, and the file must still be written
// when the user leaves before the answer came.
Task<std::string> exportCsv(std::shared_ptr<AccountingService> service, DownloadCsv download, std::string fileName) {
  // Calls whichever download method the page has chosen, through a pointer to member. `service` is
  // a by-value parameter and so belongs to the coroutine, which keeps the service alive until the
  // download has ended.
  auto downloading = ((*service).*download)();
  Bytes bytes = co_await downloading;
  // Saving starts only when all the bytes are there. A failed download throws at the await above,
  // so no file is written for it, and the exception goes on to whoever awaits this task.
  auto saving = saveBytesToFile(std::move(bytes), std::move(fileName));
  // The result is what saveBytesToFile gives back, which runExport() passes to the notice as the
  // path.
  co_return co_await saving;
}

// The base class depends on Page, so inherited members such as ref() and context() have to be
// called through `this->`; the compiler would not find the bare names.
template <typename Page>
class ReportPageState : public platform::ConsumerState<Page> {
 protected:
  // One export at a time; the file is written even when the page has gone.
  Node exportAction(const char* fileName, DownloadCsv download, std::optional<std::string> tooltip) {
    // The lambda keeps only the pointer to the file name, so the name must outlive the button; the
    // pages pass literals. Without a tooltip the button says "Export CSV", as on the profit and
    // loss page.
    return IconButton({.action = [this, fileName, download] { return runExport(fileName, download); },
                       .icon = "download",
                       .tooltip = tooltip.value_or("Export CSV")});
  }

 private:
  // Resumed only while the page is shown, so the notice or the failure is
  // shown on it and nowhere else.
  Task<void> runExport(std::string fileName, DownloadCsv download) {
    // One of the two is set by the time the message is chosen: `path` when the export has
    // finished, `failure` when something was thrown.
    std::optional<std::string> path, failure;
    try {
      // The file name is passed as a copy and not moved, because the notice below needs it again.
      auto exporting = exportCsv(this->ref().read(accountingServiceProvider), download, fileName);
      path = co_await exporting;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // The order of this test protects the dereference of `path`, which is empty after a failure.
    if (failure)
      showFloatingMessage(this->context(), {.text = *failure});
    else
      notifyExportSaved(this->context(), fileName, *path);
  }
};

// Gives each report the same back button and frame. The padding is zero because the bodies bring
// their own 16, which would otherwise add up. Without `actions` the bar has no buttons on the
// right, as for the tax, sales and cash flow reports.
Node reportScaffold(BuildContext& context, const char* title, Node body, std::vector<Node> actions = {}) {
  return Scaffold({.appBar = AppBar({.titleText = title,
                                     .leading = widgets::appBarBackButton(context, "/accounting"),
                                     .actions = std::move(actions)}),
                   .body = make<widgets::QuorvelPagePadding>(
                       widgets::QuorvelPagePaddingProps{.child = std::move(body), .padding = EdgeInsets::all(0)})});
}

class ProfitAndLossState final : public ReportPageState<ProfitAndLossPage> {
  // The argument for the provider, and so it must be one of the strings in the `periods` table of
  // build().
  std::string period_ = "all";

  // Puts the three totals into one card and lists the accounts below it. Net income is shown as
  // the report delivers it and is not worked out from the two rows above.
  Node result(const ProfitAndLoss& report) {
    std::vector<Node> children = {make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                        {make<widgets::CommerceMetricRow>(
                             widgets::CommerceMetricRowProps{.label = "Income", .value = report.incomeText + " MWK"}),
                         make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
                             .label = "Expenses", .value = report.expensesText + " MWK"}),
                         Divider(),
                         make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
                             .label = "Net income", .value = report.netIncomeText + " MWK", .emphasize = true})}),
        .padding = EdgeInsets::all(12)})};
    // The heading is added together with the rows, so a report without account lines ends after
    // the totals card.
    if (!report.lines.empty()) {
      children.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Account detail", .icon = "list"}));
      for (const auto& line : report.lines)
        children.push_back(recordCard(line.title, line.subtitle, "account_balance", kReportOrange, line.figure));
    }
    return cardList(std::move(children));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The order must match the segments below, as the position is the only link between a label
    // and its value. Being static, the table outlives this build, and the callback can use it
    // later without capturing it.
    static const char* const periods[] = {"all", "month", "year"};
    int selected = 0;
    // Turns the stored period back into a segment position: "year" gives 2. A value missing from
    // the table would leave 0, which is "All time".
    for (int i = 0; i < 3; ++i)
      if (period_ == periods[i]) selected = i;
    // Made from the current period and copied into the retry callback, so a retry reloads the very
    // report that failed. Choosing another period rebuilds the page, which then watches the
    // provider for that one.
    const auto provider = profitAndLossProvider(period_);
    Node body = Column(
        {.crossAxis = CrossAxisAlignment::Stretch},
        {Padding(EdgeInsets::all(16), Segmented({.segments = {{"All time"}, {"This month"}, {"This year"}},
                                                 .selected = {selected},
                                                 .onChanged =
                                                     [this](std::vector<int> picked) {
                                                       // An empty selection is ignored, since picked[0]
                                                       // would read past the end. Otherwise the position
                                                       // selects the string: {1} sets the period to
                                                       // "month".
                                                       if (!picked.empty())
                                                         setState([&] { period_ = periods[picked[0]]; });
                                                     }})),
         Expanded(widgets::asyncValueView(
             ref.watch(provider),
             {.loadingMessage = "Loading P&L…", .onRetry = [this, provider] { this->ref().invalidate(provider); }},
             [&](const ProfitAndLoss& report) { return result(report); }))});
    return reportScaffold(context, "Profit & loss", std::move(body),
                          {exportAction("profit-and-loss.csv", &AccountingService::downloadProfitAndLossCsv, {})});
  }
};

// Shows only the three totals, without rows for single accounts.
class BalanceSheetState final : public ReportPageState<BalanceSheetPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(balanceSheetProvider),
        {.loadingMessage = "Loading balance sheet…",
         .onRetry = [this] { this->ref().invalidate(balanceSheetProvider); }},
        [&](const BalanceSheet& sheet) {
          // Standard chips in a scrolling row; a total of millions widens
          // its chip rather than being cut.
          std::array<std::string, 3> values = {sheet.totalAssets, sheet.totalLiabilities, sheet.totalEquity};
          // Sets the options that the three chips share, so that they differ only in label, value,
          // icon and colour.
          auto chip = [&](const char* label, const std::string& value, const char* icon, Color color) {
            return make<widgets::CommerceStatChip>(widgets::CommerceStatChipProps{
                .label = label, .value = value, .icon = icon, .color = color, .widensForValue = true});
          };
          Node chips = make<widgets::CommerceStatsRow>(
              std::vector<Node>{chip("Assets", values[0], "account_balance_wallet", kReportGreen),
                                chip("Liabilities", values[1], "credit_card", kReportRed),
                                chip("Equity", values[2], "savings", kReportOrange)});
          // The unit stands once below the chips, which show bare figures; the profit and loss
          // rows carry it after each amount instead.
          return ListView(
              {std::move(chips), SizedBox(std::nullopt, 8), Text("Amounts in MWK", {.style = {.fontSize = 12}})},
              EdgeInsets::all(16));
        });
    return reportScaffold(
        context, "Balance sheet", std::move(body),
        {exportAction("balance-sheet.csv", &AccountingService::downloadBalanceSheetCsv, "Download CSV")});
  }
};

class TrialBalanceState final : public ReportPageState<TrialBalancePage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(trialBalanceProvider),
        {.loadingMessage = "Loading trial balance…",
         .onRetry = [this] { this->ref().invalidate(trialBalanceProvider); }},
        [&](const std::vector<ReportRow>& rows) {
          // An empty report is a normal answer and not a failure, so it gets a hint about what to
          // do first. Failures are handled by asyncValueView and never reach this function.
          return rowsOrEmpty(rows, {"balance", "No balances", "Post journal entries to see trial balance"},
                             "account_balance", kReportOrange);
        });
    return reportScaffold(
        context, "Trial balance", std::move(body),
        {exportAction("trial-balance.csv", &AccountingService::downloadTrialBalanceCsv, "Download CSV")});
  }
};

// Works like the trial balance with another provider, and its empty text speaks of posted lines.
class GeneralLedgerState final : public ReportPageState<GeneralLedgerPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(generalLedgerProvider),
        {.loadingMessage = "Loading ledger…", .onRetry = [this] { this->ref().invalidate(generalLedgerProvider); }},
        [&](const std::vector<ReportRow>& rows) {
          return rowsOrEmpty(rows, {"menu_book", "No posted lines", "Post journal entries first"}, "receipt",
                             0xFF5E35B1);
        });
    return reportScaffold(
        context, "General ledger", std::move(body),
        {exportAction("general-ledger.csv", &AccountingService::downloadGeneralLedgerCsv, "Download CSV")});
  }
};

// Passes no actions to the scaffold, so the inherited export stays unused here.
class TaxSummaryState final : public ReportPageState<TaxSummaryPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(taxSummaryProvider),
        {.loadingMessage = "Loading tax codes…", .onRetry = [this] { this->ref().invalidate(taxSummaryProvider); }},
        [&](const std::vector<ReportRow>& rows) {
          return rowsOrEmpty(rows, {"percent", "No tax codes", "Configure tax codes in settings"}, "percent",
                             0xFF00897B);
        });
    return reportScaffold(context, "Tax summary", std::move(body));
  }
};

// Also a plain list of rows without an export; its empty text explains that sales count only once
// orders are settled.
class SalesByCategoryState final : public ReportPageState<SalesByCategoryPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(salesByCategoryProvider),
        {.loadingMessage = "Loading sales…", .onRetry = [this] { this->ref().invalidate(salesByCategoryProvider); }},
        [&](const std::vector<ReportRow>& rows) {
          return rowsOrEmpty(rows,
                             {"pie_chart", "No paid sales yet", "Category breakdown appears after settled orders"},
                             "category", kReportGreen);
        });
    return reportScaffold(context, "Sales by category", std::move(body));
  }
};

class CashFlowState final : public ReportPageState<CashFlowPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(cashFlowProvider),
        {.loadingMessage = "Loading cash flow…", .onRetry = [this] { this->ref().invalidate(cashFlowProvider); }},
        [&](const CashFlow& flow) {
          // The list always begins with the operating figure. The chip's width is explicitly left
          // unset, so no fixed width is imposed on an amount that has its unit attached.
          std::vector<Node> children = {
              make<widgets::CommerceStatChip>(widgets::CommerceStatChipProps{.label = "Operating (simplified)",
                                                                             .value = flow.operatingText + " MWK",
                                                                             .icon = "trending_up",
                                                                             .color = kReportGreen,
                                                                             .width = std::nullopt})};
          // The note is optional. The gap and the card are added together, so without a note there
          // is no stray space below the chip.
          if (flow.note) {
            children.push_back(SizedBox(std::nullopt, 12));
            children.push_back(make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
                .title = "Note", .child = Text(*flow.note, {.style = {.fontSize = 13}}), .icon = "info"}));
          }
          return ListView(std::move(children), EdgeInsets::all(16));
        });
    return reportScaffold(context, "Cash flow", std::move(body));
  }
};

}  // namespace

// The state classes are local to this file, so each createState() has to be defined here, after
// them; the pages' users see only StateBase.
std::unique_ptr<StateBase> ProfitAndLossPage::createState() const { return std::make_unique<ProfitAndLossState>(); }
std::unique_ptr<StateBase> BalanceSheetPage::createState() const { return std::make_unique<BalanceSheetState>(); }
std::unique_ptr<StateBase> TrialBalancePage::createState() const { return std::make_unique<TrialBalanceState>(); }
std::unique_ptr<StateBase> GeneralLedgerPage::createState() const { return std::make_unique<GeneralLedgerState>(); }
std::unique_ptr<StateBase> TaxSummaryPage::createState() const { return std::make_unique<TaxSummaryState>(); }
std::unique_ptr<StateBase> SalesByCategoryPage::createState() const { return std::make_unique<SalesByCategoryState>(); }
std::unique_ptr<StateBase> CashFlowPage::createState() const { return std::make_unique<CashFlowState>(); }

}  // namespace hub::accounting
