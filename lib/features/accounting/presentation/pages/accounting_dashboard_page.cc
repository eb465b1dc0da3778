/*
 * Shows the accounting start page: a summary of the books, a payments notice and sections of links
 * to other accounting pages. build watches accountingDashboardProvider and hands a loaded value to
 * content, which puts the card from summary on top and then walks the table from
 * accountingTileSections. The links are fixed data that do not depend on the figures, but they sit
 * in the same loaded view.
 */
#include "features/accounting/presentation/pages/accounting_dashboard_page.h"

#include "features/accounting/presentation/providers/books_providers.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_nav_tile.h"
#include "shared/widgets/section_header.h"

namespace hub::accounting {

using namespace engine;

// The table is built on the first call and then shared, so the returned reference stays valid
// until the program ends. Order here is order on screen. Each tile lists title, subtitle, icon and
// route, all as text, so swapping two of them would still compile.
const std::vector<AccountingTileSection>& accountingTileSections() {
  static const std::vector<AccountingTileSection> sections = {
      {"Day to day",
       "today",
       {{"Record expense", "", "money_off", "/accounting/expenses/new"},
        {"New journal entry", "", "edit_note", "/accounting/journal/new"},
        {"Invoices", "Create and email PDFs to customers", "receipt_long", "/accounting/invoices"},
        {"New invoice", "", "note_add", "/accounting/invoices/new"},
        {"Bills (accounts payable)", "", "request_quote", "/accounting/bills"}}},
      {"Reports",
       "assessment",
       {{"Profit & loss", "", "trending_up", "/accounting/profit-and-loss"},
        {"Balance sheet", "", "account_balance_wallet", "/accounting/balance-sheet"},
        {"Trial balance", "", "balance", "/accounting/trial-balance"},
        {"General ledger", "", "menu_book", "/accounting/general-ledger"},
        {"Cash flow", "", "swap_vert", "/accounting/cash-flow"},
        {"Sales by category", "", "category", "/accounting/sales-by-category"},
        {"AR aging", "", "hourglass_empty", "/accounting/ar/aging"},
        {"Customer statements", "", "people", "/accounting/contacts"},
        {"Tax summary", "", "receipt", "/accounting/tax-summary"},
        {"Tax codes", "Rates used on invoices", "percent", "/accounting/tax-codes"}}},
      {"Setup & import",
       "build",
       {{"Chart of accounts", "", "account_tree", "/accounting/chart"},
        {"Journal entries", "", "library_books", "/accounting/journal"},
        {"Bank import", "", "file_upload", "/accounting/bank-import"},
        {"Reconciliation", "", "fact_check", "/accounting/reconciliation"},
        {"Opening balances", "", "flag", "/accounting/opening-balance"},
        {"Fiscal periods", "", "date_range", "/accounting/fiscal"},
        {"Payment details", "Bank & mobile money for invoices", "payments", "/accounting/payment-details"},
        {"Invoice branding", "Templates and colors for PDF invoices", "palette", "/accounting/invoice-branding"},
        {"Settings", "", "settings", "/accounting/settings"},
        {"Audit log", "", "history", "/accounting/audit"}}},
  };
  return sections;
}

namespace {

class AccountingDashboardPageState final : public platform::ConsumerState<AccountingDashboardPage> {
  // Income, expenses and net income are shown in every case, zero or not; net income is taken as
  // given, not computed from the other two. With receivables and bills both present, rows grows
  // from 4 entries to 7, dividers included.
  Node summary(const AccountingDashboard& d) {
    std::vector<Node> rows = {
        make<widgets::CommerceMetricRow>(
            widgets::CommerceMetricRowProps{.label = "Income (posted)", .value = booksAmountText(d.income)}),
        make<widgets::CommerceMetricRow>(
            widgets::CommerceMetricRowProps{.label = "Expenses (posted)", .value = booksAmountText(d.expenses)}),
        Divider(),
        make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
            .label = "Net income", .value = booksAmountText(d.netIncome), .emphasize = true}),
    };
    // When openReceivablesText returns no value, both the row and the divider before it are left
    // out.
    if (auto receivables = d.openReceivablesText()) {
      rows.push_back(Divider());
      rows.push_back(make<widgets::CommerceMetricRow>(
          widgets::CommerceMetricRowProps{.label = "Open receivables", .value = *receivables}));
    }
    // The number decides and the ready text is shown: zero or a negative amount adds no row.
    if (d.openBills.sign() > 0)
      rows.push_back(make<widgets::CommerceMetricRow>(
          widgets::CommerceMetricRowProps{.label = "Open bills", .value = d.openBillsText}));
    return make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = "Your books",
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
        .icon = "account_balance"});
  }

  Node content(const AccountingDashboard& d) {
    std::vector<Node> children = {
        summary(d),
        SizedBox(std::nullopt, 12),
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Off-platform payments",
            .child = Text("Quorvel does not process payments between you and customers. Record cash and mobile money "
                          "when you receive them.",
                          {.style = {.fontSize = 13}}),
            .icon = "info_outline"}),
    };
    // Each section adds a gap, a heading and its tiles. The 3 sections hold 5, 10 and 10 tiles, so
    // 6 + 25 entries follow the first 3 and the list has 34.
    for (const auto& section : accountingTileSections()) {
      children.push_back(SizedBox(std::nullopt, 16));
      children.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = section.title, .icon = section.icon}));
      for (const auto& tile : section.tiles) {
        // Copied so that the tap handler owns its route. The handler looks up the router at the
        // time of the tap, not during build.
        const std::string route = tile.route;
        // An empty subtitle from the table is turned into no value, so the tile is not handed a
        // blank text to lay out.
        children.push_back(make<widgets::CommerceNavTile>(widgets::CommerceNavTileProps{
            .title = tile.title,
            .icon = tile.icon,
            .onTap = [this, route] { detach(platform::Router::of(context()).pushAny(route)); },
            .subtitle = tile.subtitle.empty() ? std::nullopt : std::optional<std::string>(tile.subtitle)}));
      }
    }
    return ListView(std::move(children), EdgeInsets::all(16));
  }

  // The handler keeps its own copy of route, so it does not depend on the argument, which is gone
  // once this call returns.
  Node appBarLink(const char* icon, const char* tooltip, std::string route) {
    return IconButton({.onPressed = [this, route] { detach(platform::Router::of(context()).pushAny(route)); },
                       .icon = icon,
                       .tooltip = tooltip});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Every failure gives the same sentence, since errorText ignores the exception it is handed.
    // Retry invalidates the watched provider, and this->ref() is needed because the parameter ref
    // hides the member function.
    Node body = widgets::asyncValueView(
        ref.watch(accountingDashboardProvider),
        {.loadingMessage = "Loading accounting…",
         .onRetry = [this] { this->ref().invalidate(accountingDashboardProvider); },
         .errorText = [](std::exception_ptr) { return std::string("Could not load accounting"); },
         .errorIcon = "error_outline"},
        [&](const AccountingDashboard& d) { return content(d); });
    return Scaffold({.appBar = AppBar({.titleText = "Accounting",
                                       .leading = widgets::appBarBackButton(context, "/home"),
                                       .actions = {appBarLink("settings", "Settings", "/accounting/settings"),
                                                   appBarLink("history", "Audit log", "/accounting/audit")}}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> AccountingDashboardPage::createState() const {
  return std::make_unique<AccountingDashboardPageState>();
}

}  // namespace hub::accounting
