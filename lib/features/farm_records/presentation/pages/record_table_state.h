#pragma once
// What the paged record tables (egg production, bird batches, breeding,
// incubator, feed usage, health treatments) share: the table's list holder
// (record_table_list.h: the page asked for last is the one shown, the rows
// stay on screen while another loads, a failed load keeps them), the pager
// and retry, the date-range filter, and the app bar with the analytics
// button and, last, the one that adds a record. A table says which list it
// shows (table()).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_records/presentation/providers/record_table_list.h"
#include "features/farm_records/presentation/widgets/paged_record_table.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_records {

template <class TablePage, class Row, class Filter = std::monostate>
class RecordTableState : public platform::ConsumerState<TablePage> {
 protected:
  using List = RecordTableList<Row, Filter>;
  using Query = RecordTableQuery<Filter>;
  using Shown = platform::ListState<Row>;

  // The table's list of this page's farm.
  virtual platform::NotifierProvider<List> table() const = 0;

  void initState() override {
    keepTable_ = this->ref().listenManual(table(), [](const auto&, const auto&) {});
    list().open();
  }

  List& list() { return this->ref().notifier(table()); }
  Shown watchTable(platform::WidgetRef& ref) { return ref.watch(table()); }

  // Page `page` of the query as it stands.
  void goToPage(int page) {
    asked_ = page;
    engine::detach(list().goToPage(page));
  }
  // The first page of `query`.
  void setQuery(Query query) {
    asked_ = 1;
    engine::detach(list().setQuery(std::move(query)));
  }
  // The table's filter changed: its first page.
  void setFilter(Filter filter) {
    Query query = list().query();
    query.filter = std::move(filter);
    setQuery(std::move(query));
  }
  const Filter& filter() { return list().query().filter; }

  // Everything but the columns, the card and the empty state's icon and title;
  // the table is pagedRecordTable(context, shown, props).
  PagedRecordTableProps<Row> tableProps(std::string loadingMessage, std::string errorMessage) {
    PagedRecordTableProps<Row> props{.loadingMessage = std::move(loadingMessage),
                                     .errorMessage = std::move(errorMessage),
                                     .onRetry = [this] { goToPage(asked_); }};
    props.empty.onAdd = [this] { open(farm_detail::farmLocation(this->widget().farmId, "records/new")); };
    props.onPage = [this](int page) { goToPage(page); };
    return props;
  }

  // The app bar: `first`, the analytics button, then `more`, then "Add Record".
  engine::Node tableAppBar(std::string title, std::string analytics, std::string analyticsTooltip,
                           std::vector<engine::Node> more, std::vector<engine::Node> first = {}) {
    using namespace engine;
    std::vector<Node> actions = std::move(first);
    actions.push_back(IconButton({.onPressed = [this, analytics] { open(analytics); },
                                  .icon = "insights",
                                  .tooltip = std::move(analyticsTooltip)}));
    for (auto& action : more) actions.push_back(std::move(action));
    actions.push_back(
        IconButton({.onPressed = [this] { open(farm_detail::farmLocation(this->widget().farmId, "records/new")); },
                    .icon = "add",
                    .tooltip = "Add Record"}));
    return AppBar({.titleText = std::move(title), .actions = std::move(actions)});
  }

  // The page: that app bar over `table` in the page's width.
  engine::Node scaffold(std::string title, std::string analytics, std::string analyticsTooltip,
                        std::vector<engine::Node> more, engine::Node table) {
    using namespace engine;
    return Scaffold(
        {.appBar = tableAppBar(std::move(title), std::move(analytics), std::move(analyticsTooltip), std::move(more)),
         .body = make<widgets::QuorvelPagePadding>(
             widgets::QuorvelPagePaddingProps{.child = std::move(table), .padding = EdgeInsets::all(0)})});
  }

  // Rearranges the records shown (a sort), asking nothing.
  template <class Edit>
  void editRecords(Edit&& edit) {
    list().reorder(list().query(), std::forward<Edit>(edit));
  }

  // "Filter by date range": a chosen range goes into the query and the
  // table goes back to its first page. With `throughLastDay` the range ends
  // when its last day does, so that day's entries are in it; otherwise at
  // the start of that day.
  engine::Node dateRangeButton(bool throughLastDay) {
    return engine::IconButton({.onPressed = [this, throughLastDay] { engine::detach(selectDateRange(throughLastDay)); },
                               .icon = "filter_list",
                               .tooltip = "Filter by date range"});
  }

  // Pushes `location`; the table keeps its page when it closes.
  void open(const std::string& location) {
    auto pushing = platform::Router::of(this->context()).pushAny(location);
    engine::detach(std::move(pushing));
  }

 private:
  engine::Task<void> selectDateRange(bool throughLastDay) {
    RecordPageQuery range = list().query().at(1);
    auto picking = pickRecordDateRange(this->context(), range);
    auto picked = co_await picking;
    if (!picked) co_return;
    range.setRange(picked->start.year, picked->start.month, picked->start.day, picked->end.year, picked->end.month,
                   picked->end.day);
    if (throughLastDay && range.end) range.end = range.end->addDays(1).addMicroseconds(-1000);
    Query query = list().query();
    query.start = range.start;
    query.end = range.end;
    setQuery(std::move(query));
  }

  platform::ProviderSubscription keepTable_;
  // The page last asked for: what retry asks again.
  int asked_ = 1;
};

}  // namespace hub::farm_records
