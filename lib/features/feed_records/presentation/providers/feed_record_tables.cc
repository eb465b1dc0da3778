/*
 * Builds the paged sources of the feed usage and treatment tables. Each hands recordTableSource a
 * function that holds the service and turns a table query and a page into one service call.
 */
#include "features/feed_records/presentation/providers/feed_record_tables.h"

#include "features/feed_records/data/feed_records_service.h"

namespace hub::feed_records {

using farm_records::RecordPageQuery;
using farm_records::RecordTableQuery;

platform::ListSource<FeedUsageRow, RecordTableQuery<>> feedUsageTableSource(platform::Ref ref) {
  auto service = ref.watch(feedRecordsServiceProvider);
  return farm_records::recordTableSource<FeedUsageRow, std::monostate>(
      [service](RecordTableQuery<> query, RecordPageQuery page) { return service->feedUsagePage(query.farmId, page); });
}

platform::ListSource<TreatmentRow, RecordTableQuery<TreatmentFilter>> treatmentsTableSource(platform::Ref ref) {
  auto service = ref.watch(feedRecordsServiceProvider);
  return farm_records::recordTableSource<TreatmentRow, TreatmentFilter>(
      [service](RecordTableQuery<TreatmentFilter> query, RecordPageQuery page) {
        // The filter travels with the query, so the service does the narrowing and no rows are
        // dropped here after paging.
        return service->treatmentsPage(query.farmId, page, query.filter.activeWithdrawalOnly);
      });
}

}  // namespace hub::feed_records
