#pragma once
// The body of a record table page: loading, error with retry, an empty
// page, or the loaded records as a table with sortable column headers (a
// window of 600 pixels or more) or as one card per record (narrower), with
// the pager under them when there are more than 20 records.
//
// The rows come from the table's list holder (record_table_list.h), typed:
//   pagedRecordTable(context, shown, PagedRecordTableProps<BirdBatch>{
//       .onRetry = ..., .columns = {{.label = "Batch", .cell = [](const BirdBatch& b) { ... }}},
//       .card = [](const BirdBatch& b) { return ...; },
//       .empty = {.icon = "pets", .title = "No bird batches", .onAdd = ...},
//       .onPage = [this](int page) { ... }});
// A page that comes back empty while the total says there are more than
// 20 records (the data shrank meanwhile) offers "Go to last page".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/farm_records/data/record_page.h"
#include "platform/state/list_notifier.h"
#include "shared/widgets/list_state_view.h"

namespace hub::farm_records {

inline constexpr const char* kGoToLastPage = "Go to last page";

template <class Row>
struct RecordColumn {
  std::string label;
  std::string key;  // what a click on the header sorts by
  std::function<std::string(const Row& record)> cell;
  double width = 96;
  // A cell that is more than text (a status chip, a coloured rate); `cell` otherwise.
  std::function<engine::Node(const Row& record)> view;
  // Figures stand right-aligned.
  bool numeric = false;
};

struct RecordEmptyState {
  std::string icon;
  std::string title;
  std::function<void()> onAdd;  // the "Add Record" button
};

template <class Row>
struct PagedRecordTableProps {
  std::string loadingMessage = "Loading records...";
  std::string errorMessage = "Failed to load records";
  std::function<void()> onRetry;
  // The records shown; taken from the list's state by the ListState form.
  const std::vector<Row>* records = nullptr;
  std::int64_t total = 0;
  int page = 1;
  std::vector<RecordColumn<Row>> columns;
  std::function<void(const std::string& key)> onSort;
  // One card of the narrow layout.
  std::function<engine::Node(const Row& record)> card;
  // Above the table in the wide layout only (summary tiles).
  engine::Node wideHeader;
  RecordEmptyState empty;
  std::function<void(int page)> onPage;
};

// What the layouts need of a table, whatever its rows.
struct RecordTableBody {
  struct Heading {
    std::string label, key;
    double width = 96;
    bool numeric = false;
  };
  std::size_t count = 0;
  std::vector<Heading> headings;
  std::function<engine::Node(std::size_t row, std::size_t column)> cell;
  std::function<engine::Node(std::size_t row)> card;
  std::int64_t total = 0;
  int page = 1;
  std::function<void(const std::string& key)> onSort;
  engine::Node wideHeader;
  RecordEmptyState empty;
  std::function<void(int page)> onPage;
};
engine::Node recordTableBody(engine::BuildContext& context, const RecordTableBody& body);

// The loaded records (`records`, `total`): an empty page or the table.
template <class Row>
engine::Node pagedRecordTable(engine::BuildContext& context, const PagedRecordTableProps<Row>& props) {
  static const std::vector<Row> none;
  const std::vector<Row>& rows = props.records ? *props.records : none;
  RecordTableBody body{.count = rows.size(),
                       .total = props.total,
                       .page = props.page,
                       .onSort = props.onSort,
                       .wideHeader = props.wideHeader,
                       .empty = props.empty,
                       .onPage = props.onPage};
  for (const auto& column : props.columns)
    body.headings.push_back(
        {.label = column.label, .key = column.key, .width = column.width, .numeric = column.numeric});
  body.cell = [&rows, &props](std::size_t row, std::size_t column) {
    const auto& c = props.columns[column];
    return c.view ? c.view(rows[row]) : engine::Text(c.cell ? c.cell(rows[row]) : "");
  };
  body.card = [&rows, &props](std::size_t row) { return props.card ? props.card(rows[row]) : engine::Node{}; };
  return recordTableBody(context, body);
}

// The list's state: its loading view, its error view (`errorMessage`, with
// retry) while no records are shown, else the records shown as above (a
// reload keeps them, under a progress bar, and a failed one says so above them).
template <class Row>
engine::Node pagedRecordTable(engine::BuildContext& context, const platform::ListState<Row>& shown,
                              PagedRecordTableProps<Row> props) {
  // The table's own text stands for every failure.
  return widgets::listStateView(shown,
                                {.loadingMessage = props.loadingMessage,
                                 .onRetry = props.onRetry ? engine::Callback(props.onRetry) : engine::Callback(),
                                 .errorText = [message = props.errorMessage](std::exception_ptr) { return message; },
                                 .errorIcon = "error"},
                                [&](const platform::ListState<Row>& s) {
                                  props.records = &s.rows();
                                  props.total = s.total.value_or(0);
                                  props.page = std::max(1, s.page);
                                  return pagedRecordTable(context, props);
                                });
}

// Only when total > 20: "Previous" (from page 2), "Page N of M", "Next"
// (while page × 20 < total).
engine::Node recordPager(int page, std::int64_t total, std::function<void(int page)> onPage);

// A flat card of one summary figure: the icon in the primary colour, the
// value in bold and the label, centred one under the other.
engine::Node recordSummaryCard(engine::BuildContext& context, std::string label, std::string value, std::string icon);

// The date-range picker of a table (1 January 2020 to today), starting at
// the query's range or the last 30 days. None when it is dismissed; a chosen
// range goes into the query with RecordPageQuery::setRange.
engine::Task<std::optional<engine::DateRange>> pickRecordDateRange(engine::BuildContext& context,
                                                                   RecordPageQuery query);

}  // namespace hub::farm_records
