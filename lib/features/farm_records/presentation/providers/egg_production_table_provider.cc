/*
 * Ties the egg table's list to its service: the page fetcher keeps its own copy of the service
 * handle and sends the query's farm id with the page parameters.
 */
#include "features/farm_records/presentation/providers/egg_production_table_provider.h"

#include "features/farm_records/data/egg_production_service.h"

namespace hub::farm_records {

platform::ListSource<EggProductionRow, RecordTableQuery<>> eggProductionTableSource(platform::Ref ref) {
  auto service = ref.watch(eggProductionServiceProvider);
  return recordTableSource<EggProductionRow, std::monostate>(
      [service](RecordTableQuery<> query, RecordPageQuery page) { return service->page(query.farmId, page.params()); });
}

}  // namespace hub::farm_records
