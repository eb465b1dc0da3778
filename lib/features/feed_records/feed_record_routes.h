#pragma once
// Route rows of the feed lots, feed usage, health treatments, sales and other
// records (feed_record_routes.cc). Literal rows ("new", "table", "add") come
// before the ":param" rows of the same prefix.

#include "core/routing/route_rows.h"
#include "features/feed_records/locations/feed_locations.h"  // the locations of these rows

namespace hub::feed_records {

routing::RouteRows feedRecordRoutes();

}  // namespace hub::feed_records
