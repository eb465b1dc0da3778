/*
 * Maps the locations of a farm's incubator batches, bird batches and breeding records to their
 * pages, with one row for the table and one for the entry form of each. A row pairs a path pattern
 * with a builder that runs when the location is opened, takes the farm id out of the path and
 * hands it to the page. The rows keep no state, so the page's farm comes from the location alone.
 */
#include "features/flock_records/flock_record_routes.h"

#include "features/flock_records/presentation/pages/bird_batch_record_form.h"
#include "features/flock_records/presentation/pages/bird_batches_table_page.h"
#include "features/flock_records/presentation/pages/breeding_record_form.h"
#include "features/flock_records/presentation/pages/breeding_records_table_page.h"
#include "features/flock_records/presentation/pages/incubator_batches_table_page.h"
#include "features/flock_records/presentation/pages/incubator_record_form.h"
#include "platform/routing/route_parameters.h"

namespace hub::flock_records {

// The ".../analytics" rows of these tables belong to the farm analytics
// family; until it has them those locations show the not-found page.
routing::RouteRows flockRecordRoutes() {
  using engine::BuildContext;
  using engine::make;
  using platform::requirePathId;
  using platform::route;
  using platform::RouteState;
  routing::RouteRows rows;
  // For "/farms/42/incubator-batches" the ":id" segment gives farm 42. The name passed to
  // requirePathId has to match the one in the pattern, here and in the rows below.
  rows.push_back(route("/farms/:id/incubator-batches", [](BuildContext&, const RouteState& s) {
    return make<IncubatorBatchesTablePage>(requirePathId(s, "id"));
  }));
  // The pattern is one segment longer than the table's row, so the two describe different
  // locations.
  rows.push_back(route("/farms/:id/incubator-batches/new", [](BuildContext&, const RouteState& s) {
    return make<IncubatorRecordForm>(requirePathId(s, "id"));
  }));
  rows.push_back(route("/farms/:id/bird-batches", [](BuildContext&, const RouteState& s) {
    return make<BirdBatchesTablePage>(requirePathId(s, "id"));
  }));
  rows.push_back(route("/farms/:id/bird-batches/new", [](BuildContext&, const RouteState& s) {
    return make<BirdBatchRecordForm>(requirePathId(s, "id"));
  }));
  rows.push_back(route("/farms/:id/breeding-records", [](BuildContext&, const RouteState& s) {
    return make<BreedingRecordsTablePage>(requirePathId(s, "id"));
  }));
  rows.push_back(route("/farms/:id/breeding-records/new", [](BuildContext&, const RouteState& s) {
    return make<BreedingRecordForm>(requirePathId(s, "id"));
  }));
  return rows;
}

}  // namespace hub::flock_records
