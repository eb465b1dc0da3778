/*
 * Lays out a loaded record page in one of three shapes: a message with an add button, a
 * fixed-width table or a list of cards. recordTableBody looks at the row count first and the
 * window width second, then puts the pager underneath. The layouts don't know the row type; they
 * pull content by index through the cell and card callbacks while the nodes are being built. No
 * page number is stored here: the buttons hand the wanted page to onPage, and the owner passes the
 * current one in.
 */
#include "features/farm_records/presentation/widgets/paged_record_table.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_records {

using namespace engine;

namespace {

Node emptyPage(BuildContext& context, const RecordTableBody& props) {
  const auto& t = theme::themeOf(context);
  std::vector<Node> column = {Icon(props.empty.icon, {.size = 64, .color = t.colorScheme.onSurface.withOpacity(0.5)}),
                              Text(props.empty.title, {.style = t.textTheme.titleMedium, .align = TextAlign::Center}),
                              FilledButton({.onPressed = props.empty.onAdd ? Callback(props.empty.onAdd) : Callback(),
                                            .label = "Add Record",
                                            .icon = "add"})};
  // Records behind this page: the list shrank since the total was counted,
  // or the page was stepped past its end.
  if (props.total > kRecordPageSize && props.page > 1 && props.onPage) {
    // Takes the smaller of the counted last page and the page before this one, because the total
    // may be out of date. With a count of 3 pages, an empty page 9 leads to page 3, but an empty
    // page 3 leads to page 2 instead of back to itself.
    const int last = static_cast<int>(std::min<std::int64_t>(recordPageCount(props.total), props.page - 1));
    column.push_back(
        TextButton({.onPressed = [onPage = props.onPage, last] { onPage(last); }, .label = kGoToLastPage}));
  }
  return Center(Padding(
      EdgeInsets::all(24),
      Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 16}, std::move(column))));
}

Node wideTable(BuildContext& context, const RecordTableBody& props) {
  const auto& t = theme::themeOf(context);
  TextStyle headingStyle = t.textTheme.labelLarge;
  headingStyle.fontWeight = 700;
  std::vector<Node> header;
  // The click handler copies onSort and the column key, since it runs after this build, when props
  // may be gone.
  for (const auto& column : props.headings) {
    // A table that does not sort shows plain headings rather than buttons that do nothing.
    Node heading = props.onSort ? TextButton({.onPressed = [onSort = props.onSort, key = column.key] { onSort(key); },
                                              .label = column.label})
                                : Padding(EdgeInsets::symmetric(12, 10), Text(column.label, {.style = headingStyle}));
    header.push_back(SizedBox(column.width, std::nullopt, std::move(heading)));
  }
  std::vector<Node> rows;
  rows.push_back(Row({.size = MainAxisSize::Min}, std::move(header)));
  rows.push_back(Divider({}));
  for (std::size_t row = 0; row < props.count; ++row) {
    std::vector<Node> cells;
    // Each cell takes its heading's width, which is all that keeps the columns lined up, as every
    // row is laid out on its own.
    for (std::size_t c = 0; c < props.headings.size(); ++c) {
      Node content = props.cell(row, c);
      if (props.headings[c].numeric) content = Align(Alignment::centerRight(), std::move(content));
      cells.push_back(
          SizedBox(props.headings[c].width, std::nullopt, Padding(EdgeInsets::symmetric(12, 10), std::move(content))));
    }
    rows.push_back(Row({.size = MainAxisSize::Min}, std::move(cells)));
  }
  // Rows keep their full fixed width and scroll sideways when the columns together are wider than
  // the window.
  return ScrollView({.axes = ScrollAxes::Both},
                    Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(rows)));
}

Node narrowList(const RecordTableBody& props) {
  std::vector<Node> cards;
  // card must be called right here and not from a deferred builder: pagedRecordTable fills it with
  // a closure that refers to the caller's rows and props.
  for (std::size_t row = 0; row < props.count; ++row)
    cards.push_back(Padding(EdgeInsets::ltrb(0, 0, 0, 8), props.card(row)));
  return ListView(std::move(cards), EdgeInsets::all(12));
}

}  // namespace

Node recordPager(int page, std::int64_t total, std::function<void(int)> onPage) {
  if (total <= kRecordPageSize) return Node{};
  // Widened to 64 bits before multiplying, so a large page number can't overflow. At 20 records a
  // page, page 2 of 40 records has no next page, while page 2 of 41 has one.
  const bool hasNext = static_cast<std::int64_t>(page) * kRecordPageSize < total;
  return Padding(EdgeInsets::symmetric(12, 8),
                 Row({.mainAxis = MainAxisAlignment::SpaceBetween},
                     {TextButton({.onPressed = page > 1 ? Callback([onPage, page] { onPage(page - 1); }) : Callback(),
                                  .label = "Previous"}),
                      Text("Page " + std::to_string(page) + " of " + std::to_string(recordPageCount(total))),
                      TextButton({.onPressed = hasNext ? Callback([onPage, page] { onPage(page + 1); }) : Callback(),
                                  .label = "Next"})}));
}

Node recordSummaryCard(BuildContext& context, std::string label, std::string value, std::string icon) {
  const auto& t = theme::themeOf(context);
  TextStyle bold = t.textTheme.titleLarge;
  bold.fontWeight = 700;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 4},
                      {Icon(std::move(icon), {.color = t.colorScheme.primary}), Text(std::move(value), {.style = bold}),
                       Text(std::move(label))}),
      .padding = EdgeInsets::all(12)});
}

Node recordTableBody(BuildContext& context, const RecordTableBody& props) {
  // Returning early leaves out the wide header and the pager, which is why emptyPage carries its
  // own button back to a page with records.
  if (props.count == 0) return emptyPage(context, props);
  const bool wide = !widgets::Breakpoints::isMobile(context);
  std::vector<Node> column;
  if (wide && props.wideHeader) column.push_back(Padding(EdgeInsets::all(12), props.wideHeader));
  column.push_back(Expanded(wide ? wideTable(context, props) : narrowList(props)));
  if (props.total > kRecordPageSize && props.onPage)
    column.push_back(recordPager(props.page, props.total, props.onPage));
  return Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column));
}

Task<std::optional<DateRange>> pickRecordDateRange(BuildContext& context, RecordPageQuery query) {
  const auto now = platform::DateTime::now();
  // Drops the time of day, so the clamping below compares whole calendar days.
  auto day = [](const platform::DateTime& d) { return CalendarDate{d.year(), d.month(), d.day()}; };
  const CalendarDate first{2020, 1, 1}, last = day(now);
  // Both ends are forced into the picker's limits, as a query may hold dates outside them: a start
  // of 15 May 2019 becomes 1 January 2020.
  DateRange initial{std::clamp(day(query.start.value_or(now.addDays(-30))), first, last),
                    std::clamp(day(query.end.value_or(now)), first, last)};
  auto picking = showDateRangePicker(context, {.initial = initial, .first = first, .last = last});
  co_return co_await picking;
}

}  // namespace hub::farm_records
