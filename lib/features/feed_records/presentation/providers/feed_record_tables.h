#pragma once
// The feed usage and health treatment tables' pages, by farm id. The
// treatments' filter: only those whose withdrawal runs.

#include "features/farm_records/presentation/providers/record_table_list.h"
#include "features/feed_records/data/feed_usage_row.h"
#include "features/feed_records/data/treatment_row.h"

namespace hub::feed_records {

struct TreatmentFilter {
  bool activeWithdrawalOnly = false;
};

platform::ListSource<FeedUsageRow, farm_records::RecordTableQuery<>> feedUsageTableSource(platform::Ref ref);
platform::ListSource<TreatmentRow, farm_records::RecordTableQuery<TreatmentFilter>> treatmentsTableSource(
    platform::Ref ref);

inline const auto feedUsageTableProvider = farm_records::recordTableProvider<FeedUsageRow>(feedUsageTableSource);
inline const auto treatmentsTableProvider =
    farm_records::recordTableProvider<TreatmentRow, TreatmentFilter>(treatmentsTableSource);

}  // namespace hub::feed_records
