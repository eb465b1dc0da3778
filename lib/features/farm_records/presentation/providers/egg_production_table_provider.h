#pragma once
// The egg production table's pages of daily logs, by farm id.

#include "features/farm_records/data/egg_production_row.h"
#include "features/farm_records/presentation/providers/record_table_list.h"

namespace hub::farm_records {

platform::ListSource<EggProductionRow, RecordTableQuery<>> eggProductionTableSource(platform::Ref ref);

inline const auto eggProductionTableProvider = recordTableProvider<EggProductionRow>(eggProductionTableSource);

}  // namespace hub::farm_records
