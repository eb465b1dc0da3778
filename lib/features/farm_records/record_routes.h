#pragma once
// Route rows of the recording groups and egg production records. farmRoutes()
// adds them before the feed records' (feed_records/feed_record_routes.h) and
// the flock records' (flock_records/flock_record_routes.h). Within one
// function put literal rows ("new", "table", "add", "edit-day") before the
// ":param" rows of the same prefix.

#include "core/routing/route_rows.h"
#include "features/farm_records/locations/record_locations.h"  // the locations of these rows

namespace hub::farm_records {

// Recording groups and egg production (form, day edit, table, record edit)
// (record_routes.cc). The daily farm log form's row is with the daily logs.
routing::RouteRows eggRecordRoutes();

}  // namespace hub::farm_records
