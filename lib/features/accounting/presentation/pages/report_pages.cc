#include "features/accounting/presentation/pages/report_pages.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "core/network/format_api_error.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_utils.h"
#include "features/accounting/presentation/providers/report_providers.h"
#include "platform/json/json_values.h"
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

// The number as the back end sent it.
std::string sentText(const Json& row, const char* key) {
  const Json* value = platform::member(row, key);
  return value ? platform::textAsReceived(*value) : std::string();
}
// Rounded half away from zero from the number's shortest text; a value that
// is no amount (or beyond the range) shows as sent.
std::string rounded(const Json& row, const char* key, int decimals) {
  const Json* value = platform::member(row, key);
  if (!value || value->is_null()) return DecimalAmount().fixed(decimals);
  if (const auto amount = DecimalAmount::fromJson(*value)) return amount->fixed(decimals);
  return platform::textAsReceived(*value);
}

Node recordCard(std::string title, std::string subtitle, const char* icon, Color color, std::string trailing) {
  return make<widgets::CommerceRecordCard>(
      widgets::CommerceRecordCardProps{.title = std::move(title),
                                       .icon = icon,
                                       .color = color,
                                       .subtitle = std::move(subtitle),
                                       .trailing = Text(std::move(trailing), {.style = {.fontWeight = 600}})});
}

Node cardList(std::vector<Node> cards) { return ListView(std::move(cards), EdgeInsets::all(16)); }

struct EmptyText {
  const char* icon;
  const char* title;
  const char* message;
};

Node rowsOrEmpty(const JsonList& rows, EmptyText empty, const std::function<Node(const Json&)>& card) {
  if (rows.empty())
    return make<widgets::EmptyStateWidget>(
        widgets::EmptyStateWidgetProps{.icon = empty.icon, .title = empty.title, .message = empty.message});
  std::vector<Node> cards;
  for (const auto& row : rows) cards.push_back(card(row));
  return cardList(std::move(cards));
}

using DownloadCsv = Task<Bytes> (AccountingService::*)();

// Downloads and writes one export. Not a member of the page's state: a
// state's coroutines end with the page, and the file must still be written
// when the user leaves before the answer came.
Task<std::string> exportCsv(std::shared_ptr<AccountingService> service, DownloadCsv download, std::string fileName) {
  auto downloading = ((*service).*download)();
  Bytes bytes = co_await downloading;
  auto saving = saveBytesToFile(std::move(bytes), std::move(fileName));
  co_return co_await saving;
}

template <typename Page>
class ReportPageState : public platform::ConsumerState<Page> {
 protected:
  // One export at a time; the file is written even when the page has gone.
  Node exportAction(const char* fileName, DownloadCsv download, std::optional<std::string> tooltip) {
    return IconButton({.action = [this, fileName, download] { return runExport(fileName, download); },
                       .icon = "download",
                       .tooltip = tooltip.value_or("Export CSV")});
  }

 private:
  // Resumed only while the page is shown, so the notice or the failure is
  // shown on it and nowhere else.
  Task<void> runExport(std::string fileName, DownloadCsv download) {
    std::optional<std::string> path, failure;
    try {
      auto exporting = exportCsv(this->ref().read(accountingServiceProvider), download, fileName);
      path = co_await exporting;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure)
      showFloatingMessage(this->context(), {.text = *failure});
    else
      notifyExportSaved(this->context(), fileName, *path);
  }
};

Node reportScaffold(BuildContext& context, const char* title, Node body, std::vector<Node> actions = {}) {
  return Scaffold({.appBar = AppBar({.titleText = title,
                                     .leading = widgets::appBarBackButton(context, "/accounting"),
                                     .actions = std::move(actions)}),
                   .body = make<widgets::QuorvelPagePadding>(
                       widgets::QuorvelPagePaddingProps{.child = std::move(body), .padding = EdgeInsets::all(0)})});
}

class ProfitAndLossState final : public ReportPageState<ProfitAndLossPage> {
  std::string period_ = "all";

  Node result(const Json& report) {
    std::vector<Node> children = {make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                   {make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
                        .label = "Income", .value = sentText(report, "income") + " MWK"}),
                    make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
                        .label = "Expenses", .value = sentText(report, "expenses") + " MWK"}),
                    Divider(),
                    make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
                        .label = "Net income", .value = sentText(report, "net_income") + " MWK", .emphasize = true})}),
        .padding = EdgeInsets::all(12)})};
    const Json& lines = platform::arrayAt(report, "lines");
    if (!lines.empty()) {
      children.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Account detail", .icon = "list"}));
      for (const auto& line : lines)
        children.push_back(recordCard(sentText(line, "code") + " " + sentText(line, "name"),
                                      sentText(line, "account_type"), "account_balance", kReportOrange,
                                      rounded(line, "balance", 2)));
    }
    return cardList(std::move(children));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    static const char* const periods[] = {"all", "month", "year"};
    int selected = 0;
    for (int i = 0; i < 3; ++i)
      if (period_ == periods[i]) selected = i;
    const auto provider = profitAndLossProvider(period_);
    Node body = Column(
        {.crossAxis = CrossAxisAlignment::Stretch},
        {Padding(EdgeInsets::all(16), Segmented({.segments = {{"All time"}, {"This month"}, {"This year"}},
                                                 .selected = {selected},
                                                 .onChanged =
                                                     [this](std::vector<int> picked) {
                                                       if (!picked.empty())
                                                         setState([&] { period_ = periods[picked[0]]; });
                                                     }})),
         Expanded(widgets::asyncValueView(
             ref.watch(provider),
             {.loadingMessage = "Loading P&L…", .onRetry = [this, provider] { this->ref().invalidate(provider); }},
             [&](const Json& report) { return result(report); }))});
    return reportScaffold(context, "Profit & loss", std::move(body),
                          {exportAction("profit-and-loss.csv", &AccountingService::downloadProfitAndLossCsv, {})});
  }
};

class BalanceSheetState final : public ReportPageState<BalanceSheetPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(balanceSheetProvider),
        {.loadingMessage = "Loading balance sheet…",
         .onRetry = [this] { this->ref().invalidate(balanceSheetProvider); }},
        [&](const Json& sheet) {
          // Standard chips in a scrolling row; a total of millions widens
          // its chip rather than being cut.
          std::array<std::string, 3> values = {rounded(sheet, "total_assets", 0),
                                               rounded(sheet, "total_liabilities", 0),
                                               rounded(sheet, "total_equity", 0)};
          auto chip = [&](const char* label, const std::string& value, const char* icon, Color color) {
            return make<widgets::CommerceStatChip>(widgets::CommerceStatChipProps{
                .label = label, .value = value, .icon = icon, .color = color, .widensForValue = true});
          };
          Node chips = make<widgets::CommerceStatsRow>(
              std::vector<Node>{chip("Assets", values[0], "account_balance_wallet", kReportGreen),
                                chip("Liabilities", values[1], "credit_card", kReportRed),
                                chip("Equity", values[2], "savings", kReportOrange)});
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
        [&](const JsonList& rows) {
          return rowsOrEmpty(rows, {"balance", "No balances", "Post journal entries to see trial balance"},
                             [](const Json& row) {
                               return recordCard(sentText(row, "code") + " " + sentText(row, "name"), "Account balance",
                                                 "account_balance", kReportOrange, rounded(row, "balance", 2));
                             });
        });
    return reportScaffold(
        context, "Trial balance", std::move(body),
        {exportAction("trial-balance.csv", &AccountingService::downloadTrialBalanceCsv, "Download CSV")});
  }
};

class GeneralLedgerState final : public ReportPageState<GeneralLedgerPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(generalLedgerProvider),
        {.loadingMessage = "Loading ledger…", .onRetry = [this] { this->ref().invalidate(generalLedgerProvider); }},
        [&](const JsonList& rows) {
          return rowsOrEmpty(rows, {"menu_book", "No posted lines", "Post journal entries first"}, [](const Json& row) {
            return recordCard(
                sentText(row, "entry_date") + " · " + platform::stringAt(row, "entry_number").value_or(""),
                sentText(row, "account_code") + " " + sentText(row, "account_name"), "receipt", 0xFF5E35B1,
                "D " + sentText(row, "debit") + " / C " + sentText(row, "credit"));
          });
        });
    return reportScaffold(
        context, "General ledger", std::move(body),
        {exportAction("general-ledger.csv", &AccountingService::downloadGeneralLedgerCsv, "Download CSV")});
  }
};

class TaxSummaryState final : public ReportPageState<TaxSummaryPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(taxSummaryProvider),
        {.loadingMessage = "Loading tax codes…", .onRetry = [this] { this->ref().invalidate(taxSummaryProvider); }},
        [&](const JsonList& rows) {
          return rowsOrEmpty(rows, {"percent", "No tax codes", "Configure tax codes in settings"}, [](const Json& row) {
            const std::string rate = sentText(row, "rate_percent") + "%";
            return recordCard(sentText(row, "code") + " — " + sentText(row, "name"), "Rate " + rate, "percent",
                              0xFF00897B, rate);
          });
        });
    return reportScaffold(context, "Tax summary", std::move(body));
  }
};

class SalesByCategoryState final : public ReportPageState<SalesByCategoryPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(salesByCategoryProvider),
        {.loadingMessage = "Loading sales…", .onRetry = [this] { this->ref().invalidate(salesByCategoryProvider); }},
        [&](const JsonList& rows) {
          return rowsOrEmpty(
              rows, {"pie_chart", "No paid sales yet", "Category breakdown appears after settled orders"},
              [](const Json& row) {
                const Json* category = platform::member(row, "category");
                return recordCard(
                    category && !category->is_null() ? platform::textAsReceived(*category) : "Uncategorized",
                    "Revenue from paid invoices", "category", kReportGreen, sentText(row, "revenue") + " MWK");
              });
        });
    return reportScaffold(context, "Sales by category", std::move(body));
  }
};

class CashFlowState final : public ReportPageState<CashFlowPage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        ref.watch(cashFlowProvider),
        {.loadingMessage = "Loading cash flow…", .onRetry = [this] { this->ref().invalidate(cashFlowProvider); }},
        [&](const Json& flow) {
          const Json* operating = platform::member(flow, "operating");
          std::vector<Node> children = {make<widgets::CommerceStatChip>(widgets::CommerceStatChipProps{
              .label = "Operating (simplified)",
              .value = (operating && !operating->is_null() ? rounded(flow, "operating", 2) : std::string("0")) + " MWK",
              .icon = "trending_up",
              .color = kReportGreen,
              .width = std::nullopt})};
          if (const Json* note = platform::member(flow, "note"); note && !note->is_null()) {
            children.push_back(SizedBox(std::nullopt, 12));
            children.push_back(make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
                .title = "Note",
                .child = Text(platform::textAsReceived(*note), {.style = {.fontSize = 13}}),
                .icon = "info"}));
          }
          return ListView(std::move(children), EdgeInsets::all(16));
        });
    return reportScaffold(context, "Cash flow", std::move(body));
  }
};

}  // namespace

std::unique_ptr<StateBase> ProfitAndLossPage::createState() const { return std::make_unique<ProfitAndLossState>(); }
std::unique_ptr<StateBase> BalanceSheetPage::createState() const { return std::make_unique<BalanceSheetState>(); }
std::unique_ptr<StateBase> TrialBalancePage::createState() const { return std::make_unique<TrialBalanceState>(); }
std::unique_ptr<StateBase> GeneralLedgerPage::createState() const { return std::make_unique<GeneralLedgerState>(); }
std::unique_ptr<StateBase> TaxSummaryPage::createState() const { return std::make_unique<TaxSummaryState>(); }
std::unique_ptr<StateBase> SalesByCategoryPage::createState() const { return std::make_unique<SalesByCategoryState>(); }
std::unique_ptr<StateBase> CashFlowPage::createState() const { return std::make_unique<CashFlowState>(); }

}  // namespace hub::accounting
