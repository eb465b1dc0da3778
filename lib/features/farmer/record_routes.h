#pragma once
// Route rows of the detailed farm records under "/farms/:id/", one function
// per group of record screens, each in its own file. farmRoutes() adds them
// in this order. Within one function put literal rows ("new", "table",
// "add", "edit-day") before the ":param" rows of the same prefix.

#include "core/routing/route_families.h"

namespace hub::farmer {

// Recording groups and egg production (form, day edit, table, record edit)
// (record_routes.cc). The daily farm log form's row is with the daily logs.
routing::RouteRows eggRecordRoutes();
// Feed lots, feed usage, treatments, sales and other records (feed_record_routes.cc).
routing::RouteRows feedRecordRoutes();
// Bird batches, breeding records and incubator batches (flock_record_routes.cc).
routing::RouteRows flockRecordRoutes();

}  // namespace hub::farmer
