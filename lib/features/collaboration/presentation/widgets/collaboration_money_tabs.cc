/*
 * Builds three tabs from money records and actions handed in as props; nothing is kept between
 * builds. All three put a summary card above their rows and share the small helpers below for
 * tiles, amounts and menus. The contributions tab makes its rows on demand, and so draws its card
 * in slices, while the sales and profit tabs build whole columns inside a scroll view.
 * Contribution, revenue and expense totals are summed from the records at each build, whereas the
 * profit tab shows the figures of its preview as they came.
 */
#include "features/collaboration/presentation/widgets/collaboration_money_tabs.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/collaboration/presentation/widgets/collaboration_card.h"
#include "features/collaboration/presentation/widgets/collaboration_money_text.h"
#include "features/collaboration/presentation/widgets/collaboration_tab_empty_state.h"
#include "features/collaboration/presentation/widgets/tab_card.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::collaboration {

using namespace engine;

namespace {

// Shared by the lazy list and by `list`, so that the content keeps the same distance from the
// edges when the user changes tabs.
const EdgeInsets kTabPadding = EdgeInsets::all(16);

Node header(std::string title, std::string icon) {
  return make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = std::move(title), .icon = std::move(icon)});
}

// An icon on a small square of its accent tint.
Node iconSquare(BuildContext& context, const std::string& icon, Color colour, double size = 40) {
  // The icon scales with the square: 40 gives an icon of 22, and the 36 used in contribution rows
  // gives 19.8. The corner radius stays at 10 for both.
  return Box({.width = size,
              .height = size,
              .alignment = Alignment::center(),
              .color = theme::AppTheme::accentTint(context, colour),
              .radius = BorderRadius::all(10)},
             Icon(icon, {.size = size * 0.55, .color = colour}));
}

Node strong(std::string text) { return Text(std::move(text), {.style = {.fontWeight = 700}}); }

TextStyle totalStyle(BuildContext& context, double size = 24, int weight = 800) {
  return theme::themeOf(context).textTheme.titleLarge.merged({.fontSize = size, .fontWeight = weight});
}

Node muted(BuildContext& context, std::string text) {
  const auto& t = theme::themeOf(context);
  return Text(std::move(text), {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})});
}

// The vertical-dots menu of a row: "Edit" and "Delete"; named after the row.
template <typename Record>
Node rowMenu(const std::string& title, const Record& record, const RecordAction<Record>& edit,
             const RecordAction<Record>& remove) {
  // The action below treats position 0 as Edit, so the order of these items matters.
  return MenuButton({.items = {{.label = "Edit", .icon = "edit"}, {.label = "Delete", .icon = "delete"}},
                     .action = [record, edit, remove](int chosen) -> Task<void> {
                       // Any choice other than 0 goes to `remove`, so a third menu item would
                       // delete unless this line is changed with it. The record and both functions
                       // are captured by value because the press comes after the build; an empty
                       // function leads to `ready()` and nothing is called.
                       const auto& act = chosen == 0 ? edit : remove;
                       return act ? act(record) : engine::ready();
                     },
                     .tooltip = "Actions for " + title});
}

Node row(Node leading, std::string title, std::string subtitle, Node trailing) {
  // An empty subtitle becomes an empty node instead of an empty text. This is the case of a record
  // without a day, for which `recordDay` gives "".
  return ListTile({.leading = std::move(leading),
                   .title = Text(std::move(title), {.maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                   .subtitle = subtitle.empty() ? Node() : Text(std::move(subtitle), {.style = {.fontSize = 12}}),
                   .trailing = std::move(trailing)});
}

// An empty `menu` node leaves the amount alone in the row, with no trailing spacing; expense rows
// use this.
Node trailingWith(std::string amount, Node menu) {
  std::vector<Node> children{strong(std::move(amount))};
  if (menu) children.push_back(std::move(menu));
  return Row({.size = MainAxisSize::Min, .spacing = 4}, std::move(children));
}

// For short lists built in one go: one card around all the rows. The lazy counterpart, which
// cannot wrap rows that do not exist yet, is `cardSlice`.
Node moneyRowsCard(std::vector<Node> rows) {
  return tabCard(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
                 EdgeInsets::symmetric(0, 4));
}

// One row of a card cut in slices: a lazy list's rows, each built alone.
Node cardSlice(BuildContext& context, Node child, bool first, bool last) {
  const auto& t = theme::themeOf(context);
  // Only the outer ends are rounded and padded, so neighbouring slices meet as one surface. Of
  // three rows the first has its top corners at 16, the second has none and the third has its
  // bottom corners at 16; a single row is both first and last and gets all four.
  const double top = first ? 16 : 0, bottom = last ? 16 : 0;
  const BorderRadius radius{top, top, bottom, bottom};
  // Dark mode needs just a fill, while light mode starts from the theme's card decoration, whose
  // shadows are then removed.
  BoxProps box = t.isDark() ? BoxProps{.color = t.cardColor, .radius = radius}
                            : theme::AppTheme::lightCardDecoration(t, false, std::nullopt, radius).toBoxProps();
  box.shadows.clear();  // a shadow per slice would draw lines between the rows
  box.padding = EdgeInsets::ltrb(0, first ? 4 : 0, 0, last ? 4 : 0);
  // Keeps what the row draws inside the rounded corners of the end slices.
  box.clip = true;
  return Box(std::move(box), std::move(child));
}

// Every child is built up front, and the column's spacing of 12 separates the sections. Use it for
// lists of modest length.
Node list(std::vector<Node> children) {
  return ScrollView(
      Padding(kTabPadding, Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                                  std::move(children))));
}

}  // namespace

// A list that may hold thousands: rows are built as they come into view, each
// a slice of one card (rounded at the first and the last).
Node ContribTab::build(BuildContext& context) const {
  // The item builder is called as rows scroll into view, after this build has returned, so it
  // needs props that live on. Sharing one const copy also means that copying the lambda does not
  // copy the records again.
  auto p = std::make_shared<const ContribTabProps>(props);
  Node summary =
      tabCard(Row({.spacing = 12}, {iconSquare(context, "inventory_2", kCollaborationOrange),
                                    Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                                                    {muted(context, "Total contributions"),
                                                     Text(moneyText(p->currency, totalContributions(p->contributions)),
                                                          {.style = totalStyle(context)})}))}));
  // The 12 below the head stands in for the column spacing of the other tabs. The list itself has
  // no spacing, as any gap would split the card's slices.
  Node head = Padding(EdgeInsets::ltrb(0, 0, 0, 12),
                      Row({.spacing = 12}, {Expanded(std::move(summary)),
                                            FilledButton({.action = p->add, .label = "Add", .icon = "add"})}));
  const int rows = int(p->contributions.size());
  // Item 0 is the head, and at least one item follows it: no records give 1 + 1 = 2 items, the
  // second being the empty state, and five records give 6.
  return ListBuilder({.padding = kTabPadding,
                      .itemCount = 1 + std::max(rows, 1),
                      .itemBuilder = [p, head, rows](BuildContext& context, int index) -> Node {
                        if (index == 0) return head;
                        // Must come before the lookup below: with no records, index 1 would
                        // otherwise read element 0 of an empty vector.
                        if (rows == 0)
                          return collaborationTabEmptyState("inventory_2", "No contributions yet",
                                                            "Add member contributions to track shares");
                        // Records start at item 1, hence the shift by one. In the same count the
                        // first row has index 1 and the last has index `rows`, which is what
                        // `cardSlice` is told.
                        const auto& c = p->contributions[std::size_t(index - 1)];
                        const std::string title = c.memberName + " • " + statusLabel(c.type);
                        Node tile = row(
                            iconSquare(context, "add_box", kCollaborationOrange, 36), title, recordDay(c.contributedAt),
                            trailingWith(moneyText(p->currency, c.value), rowMenu(title, c, p->edit, p->remove)));
                        return cardSlice(context, std::move(tile), index == 1, index == rows);
                      }});
}

// Everything here is built before the function returns, so plain references to the props are
// enough; `rowMenu` makes its own copies for later presses.
Node SalesTab::build(BuildContext& context) const {
  const auto& p = props;
  const auto& t = theme::themeOf(context);
  Node summary = tabCard(Column(
      {.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
      {muted(context, "Revenue"), Text(moneyText(p.currency, totalRevenue(p.sales)), {.style = totalStyle(context)}),
       SizedBox(std::nullopt, 6), muted(context, "Expenses"),
       Text(moneyText(p.currency, totalExpenses(p.expenses)), {.style = totalStyle(context, 16, 700)})}));
  // Stretching gives the two buttons the width of the wider one, while the summary beside them
  // takes the rest of the row.
  Node buttons = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                        {FilledButton({.action = p.addSale, .label = "Sale", .icon = "add"}),
                         OutlinedButton({.action = p.addExpense, .label = "Expense", .icon = "add"})});
  std::vector<Node> children{
      Row({.crossAxis = CrossAxisAlignment::Center, .spacing = 12}, {Expanded(std::move(summary)), std::move(buttons)}),
      header("Sales", "paid")};
  if (p.sales.empty()) {
    children.push_back(
        collaborationTabEmptyState("paid", "No sales yet", "Record sales made under this collaboration"));
  } else {
    std::vector<Node> rows;
    // The shown description is used both as the row's title and in the menu's tooltip, so the menu
    // names the row as the user sees it.
    for (const auto& s : p.sales)
      rows.push_back(
          row(Icon("receipt_long", {.color = kCollaborationOrange}), s.shownDescription(), recordDay(s.soldAt),
              trailingWith(moneyText(p.currency, s.totalRevenue), rowMenu(s.shownDescription(), s, p.edit, p.remove))));
    children.push_back(moneyRowsCard(std::move(rows)));
  }
  children.push_back(header("Expenses", "shopping_cart_checkout"));
  if (p.expenses.empty()) {
    children.push_back(collaborationTabEmptyState("shopping_cart_checkout", "No expenses yet",
                                                  "Record collaboration expenses (feed, transport, etc.)"));
  } else {
    std::vector<Node> rows;
    // Expenses pass an empty node for the menu: the props hold edit and delete actions for sales
    // only.
    for (const auto& e : p.expenses)
      rows.push_back(row(Icon("payments", {.color = t.colorScheme.error}), e.expenseType, recordDay(e.incurredAt),
                         trailingWith(moneyText(p.currency, e.amount), Node())));
    children.push_back(moneyRowsCard(std::move(rows)));
  }
  return list(std::move(children));
}

// The paid amount and the paid state are separate fields, and the text does not derive one from
// the other. A share with 500 paid but `fullyPaid` false reads "Paid: MWK 500.00 • Unpaid".
std::string shareSubtitle(const std::string& currency, const ProfitShare& s) {
  return s.percent.fixed(2) + "% • Return: " + moneyText(currency, s.returned) +
         " • Profit: " + moneyText(currency, s.profitShare) + " • Total: " + moneyText(currency, s.total) +
         "\nPaid: " + moneyText(currency, s.paidTotal) + " • " + (s.fullyPaid ? "Fully paid" : "Unpaid");
}

Node ProfitTab::build(BuildContext& context) const {
  const auto& p = props;
  const auto& t = theme::themeOf(context);
  // A label and value line. Without a style the value is plain bold; the net profit line passes a
  // larger one to stand out. The lambda captures by reference and is used only during this build.
  auto kv = [&](std::string label, std::string value, std::optional<TextStyle> valueStyle = std::nullopt) {
    return Row({.spacing = 12}, {Expanded(muted(context, std::move(label))),
                                 Text(std::move(value), {.style = valueStyle.value_or(TextStyle{.fontWeight = 700})})});
  };
  Node chip = Box({.padding = EdgeInsets::symmetric(10, 4),
                   .color = theme::AppTheme::accentTint(context, kCollaborationOrange),
                   .radius = BorderRadius::all(999)},
                  Text(statusLabel(p.preview.distributionMode),
                       {.style = {.fontSize = 12, .fontWeight = 600, .color = kCollaborationOrange}}));
  const auto& pv = p.preview;
  // The amounts are read from the preview and not worked out from one another here, so they change
  // only when the page supplies a new preview. For anyone but the owner, "Record payout" stays in
  // its place but gets an empty action.
  Node profit = tabCard(Column(
      {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
      {Row({.spacing = 8},
           {Expanded(Text("Profit", {.style = t.textTheme.titleMedium.merged({.fontWeight = 700})})), std::move(chip)}),
       kv("Revenue", moneyText(p.currency, pv.totalRevenue)), kv("Expenses", moneyText(p.currency, pv.totalExpenses)),
       kv("Return to contributors", moneyText(p.currency, pv.returnToContributors)), Divider(),
       kv("Net profit (to distribute)", moneyText(p.currency, pv.netProfit), totalStyle(context, 20, 900)),
       Row({.spacing = 12},
           {Expanded(FilledButton({.action = p.calculate, .label = "Calculate", .icon = "calculate"})),
            Expanded(OutlinedButton(
                {.action = p.owner ? p.recordPayout : Action(), .label = "Record payout", .icon = "payments"}))})}));
  std::vector<Node> children{std::move(profit), header("Profit distribution", "pie_chart")};
  if (pv.shares.empty()) {
    children.push_back(collaborationTabEmptyState("pie_chart", "No profit breakdown yet",
                                                  "Record sales/expenses and calculate profit"));
  } else {
    std::vector<Node> rows;
    for (const auto& s : pv.shares) {
      // Used for the avatar's letter only; the title comes from `shownName`. Trimming first makes
      // " alice" give "A", and a name that is missing or all spaces give "?".
      const std::string name = trim(s.memberName.value_or(""));
      std::string initial = name.empty() ? "?" : std::string(1, char(std::toupper((unsigned char)name[0])));
      Node avatar = Box({.width = 40,
                         .height = 40,
                         .alignment = Alignment::center(),
                         .color = theme::AppTheme::accentTint(context, kCollaborationOrange),
                         .shape = BoxShape::Circle},
                        Text(std::move(initial), {.style = {.fontWeight = 700, .color = kCollaborationOrange}}));
      rows.push_back(
          ListTile({.leading = std::move(avatar),
                    .title = Text(s.shownName()),
                    .subtitle = Text(shareSubtitle(p.currency, s),
                                     {.style = {.fontSize = 12}, .maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                    .trailing = strong(moneyText(p.currency, s.total))}));
    }
    children.push_back(moneyRowsCard(std::move(rows)));
  }
  children.push_back(header("Payouts", "payments"));
  if (p.payouts.empty()) {
    children.push_back(
        collaborationTabEmptyState("payments", "No payouts recorded", "Payout records will appear here"));
  } else {
    std::vector<Node> rows;
    // Payout rows are read-only, so the bold amount stands alone at the end, without a menu.
    for (const auto& payout : p.payouts)
      rows.push_back(row(Icon("payments", {.color = kCollaborationGreen}), payout.memberName, recordDay(payout.paidAt),
                         strong(moneyText(p.currency, payout.amount))));
    children.push_back(moneyRowsCard(std::move(rows)));
  }
  return list(std::move(children));
}

}  // namespace hub::collaboration
