#pragma once
// The body of a record table page: loading, error with retry, an empty
// page, or the loaded records as a table with sortable column headers (a
// window of 600 pixels or more) or as one card per record (narrower), with
// the pager under them when there are more than 20 records.
//
// The page keeps its state (RecordPageQuery, RecordSort and the load of the
// page, an AsyncValue<RecordPage>) and rebuilds this from it:
//   pagedRecordTable(context, records_, {.onRetry = [this] { reload(); }, .page = query_.page,
//                                        .columns = {...}, .onSort = [this](const std::string& key) { ... },
//                                        .card = [this](const json& r) { return ...; },
//                                        .empty = {.icon = "egg", .title = "No egg production records", .onAdd = ...},
//                                        .onPage = [this](int page) { query_.page = page; reload(); }});
// A page that comes back empty while the total says there are more than
// 20 records (the data shrank meanwhile) offers "Go to last page".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"
#include "features/farm_records/data/record_page.h"
#include "platform/state/async_value.h"

namespace hub::farm_records {

inline constexpr const char* kGoToLastPage = "Go to last page";

struct RecordColumn {
  std::string label;
  std::string key;  // what a click on the header sorts by
  std::function<std::string(const nlohmann::json& record)> cell;
  double width = 96;
  // A cell that is more than text (a status chip, a coloured rate); `cell` otherwise.
  std::function<engine::Node(const nlohmann::json& record)> view;
  // Figures stand right-aligned.
  bool numeric = false;
};

struct RecordEmptyState {
  std::string icon;
  std::string title;
  std::function<void()> onAdd;  // the "Add Record" button
};

struct PagedRecordTableProps {
  std::string loadingMessage = "Loading records...";
  std::string errorMessage = "Failed to load records";
  std::function<void()> onRetry;
  // The records shown; taken from the loaded page by the AsyncValue form.
  const std::vector<nlohmann::json>* records = nullptr;
  std::int64_t total = 0;
  int page = 1;
  std::vector<RecordColumn> columns;
  std::function<void(const std::string& key)> onSort;
  // One card of the narrow layout.
  std::function<engine::Node(const nlohmann::json& record)> card;
  // Above the table in the wide layout only (summary tiles).
  engine::Node wideHeader;
  RecordEmptyState empty;
  std::function<void(int page)> onPage;
};

// The loaded records (`records`, `total`): an empty page or the table.
engine::Node pagedRecordTable(engine::BuildContext& context, const PagedRecordTableProps& props);
// The load of a page: its loading view, its error view (`errorMessage`, with
// retry) or the loaded page's records as above.
engine::Node pagedRecordTable(engine::BuildContext& context, const platform::AsyncValue<RecordPage>& page,
                              PagedRecordTableProps props);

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
