#pragma once
// What the paged record tables (egg production, bird batches, breeding,
// incubator, feed usage, health treatments) share: the query (page and date
// range) and the page it shows, its load (only the answer of the latest
// request is shown, so a filter chosen while a page loads never shows the
// older answer), the pager and retry, the date-range filter, and the app
// bar with the analytics button and, last, the one that adds a record. A
// table says how it asks for a page (fetch).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/ui.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_records/data/record_page.h"
#include "features/farm_records/presentation/widgets/paged_record_table.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farm_records {

template <class TablePage>
class RecordTableState : public platform::ConsumerState<TablePage> {
 protected:
  void reload() { engine::detach(load()); }

  // Everything but the columns, the card and the empty state's icon and title;
  // the table is pagedRecordTable(context, records_, props).
  PagedRecordTableProps tableProps(std::string loadingMessage, std::string errorMessage) {
    PagedRecordTableProps props{.loadingMessage = std::move(loadingMessage),
                                .errorMessage = std::move(errorMessage),
                                .onRetry = [this] { reload(); },
                                .page = query_.page};
    props.empty.onAdd = [this] { open(farm_detail::farmLocation(this->widget().farmId, "records/new")); };
    props.onPage = [this](int page) {
      query_.page = page;
      reload();
    };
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

  // A page of records is shown: loaded, not failed, not empty.
  bool showsRecords() const { return records_.hasValue() && !records_.value()->items.empty(); }

  // The records of the loaded page; none while it loads or after it failed.
  const std::vector<nlohmann::json>& shownRecords() const {
    static const std::vector<nlohmann::json> none;
    return records_.hasValue() ? records_.value()->items : none;
  }

  // Rearranges the loaded page's records (a sort); nothing before it has loaded.
  template <class Edit>
  void editRecords(Edit&& edit) {
    if (!records_.hasValue()) return;
    RecordPage page = *records_.value();
    edit(page.items);
    records_ = platform::AsyncValue<RecordPage>::data(std::move(page));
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

  // Pushes `location`; nothing reloads when it closes.
  void open(const std::string& location) {
    auto pushing = platform::Router::of(this->context()).pushAny(location);
    engine::detach(std::move(pushing));
  }

  virtual engine::Task<RecordPage> fetch() = 0;

  // The page asked for and the date range, when the table has one.
  RecordPageQuery query_;
  // The load of the page asked for last. A new request drops what was shown,
  // so the table shows its loading view until that page arrives.
  platform::AsyncValue<RecordPage> records_ = platform::AsyncValue<RecordPage>::loading();

 private:
  engine::Task<void> selectDateRange(bool throughLastDay) {
    auto picking = pickRecordDateRange(this->context(), query_);
    auto range = co_await picking;
    if (!range) co_return;
    query_.setRange(range->start.year, range->start.month, range->start.day, range->end.year, range->end.month,
                    range->end.day);
    if (throughLastDay && query_.end) query_.end = query_.end->addDays(1).addMicroseconds(-1000);
    reload();
  }

  engine::Task<void> load() {
    const int request = ++request_;
    this->setState([this] { records_ = platform::AsyncValue<RecordPage>::loading(); });
    auto loaded = platform::AsyncValue<RecordPage>::loading();
    try {
      auto fetching = fetch();
      loaded = platform::AsyncValue<RecordPage>::data(co_await fetching);
    } catch (...) {
      loaded = platform::AsyncValue<RecordPage>::error(std::current_exception());
    }
    if (request != request_) co_return;
    this->setState([&] { records_ = std::move(loaded); });
  }

  int request_ = 0;
};

}  // namespace hub::farm_records
