#pragma once
// The list holder of a record table (egg production, bird batches,
// breeding, incubator, feed usage, health treatments): numbered pages of 20
// for the farm, the date range and the table's own filter; the page shown is
// always the one asked for last. The tables' records live on the server only,
// so no sync pass touches them.

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "features/farm_records/data/record_page.h"
#include "platform/state/list_notifier.h"

namespace hub::farm_records {

template <class Filter = std::monostate>
struct RecordTableQuery {
  std::int64_t farmId = 0;
  std::optional<platform::DateTime> start, end;
  Filter filter{};

  // The server's page `page` of this query.
  RecordPageQuery at(int page) const { return {.page = page, .start = start, .end = end}; }
};

template <class Row, class Filter = std::monostate>
using RecordTableList = platform::ListNotifier<Row, RecordTableQuery<Filter>>;

template <class Row, class Filter>
using RecordPageFetch = std::function<engine::Task<RecordRows<Row>>(RecordTableQuery<Filter>, RecordPageQuery)>;

template <class Row, class Filter>
engine::Task<platform::ListPage<Row>> recordTablePage(RecordPageFetch<Row, Filter> fetch,
                                                      RecordTableQuery<Filter> query, int page) {
  auto fetching = fetch(query, query.at(page));
  RecordRows<Row> answer = co_await fetching;
  const bool more = static_cast<std::int64_t>(page) * kRecordPageSize < answer.total;
  co_return platform::ListPage<Row>{.rows = std::move(answer.rows), .total = answer.total, .hasMore = more};
}

// The source of a table whose page `fetch` asks for.
template <class Row, class Filter>
platform::ListSource<Row, RecordTableQuery<Filter>> recordTableSource(RecordPageFetch<Row, Filter> fetch) {
  platform::ListSource<Row, RecordTableQuery<Filter>> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [fetch = std::move(fetch)](RecordTableQuery<Filter> query, int page) {
    return recordTablePage<Row, Filter>(fetch, std::move(query), page);
  };
  return source;
}

// The provider of a table by farm id, alive while a page shows it.
template <class Row, class Filter = std::monostate>
auto recordTableProvider(
    std::type_identity_t<std::function<platform::ListSource<Row, RecordTableQuery<Filter>>(platform::Ref)>>
        makeSource) {
  using List = RecordTableList<Row, Filter>;
  return platform::NotifierProvider<List>::template family<std::int64_t>(
      [makeSource](const std::int64_t& farmId) {
        return std::make_unique<List>(makeSource, RecordTableQuery<Filter>{.farmId = farmId});
      },
      true);
}

}  // namespace hub::farm_records
