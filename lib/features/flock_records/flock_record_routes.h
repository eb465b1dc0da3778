#pragma once
// Route rows of the bird batches, breeding records and incubator batches
// (flock_record_routes.cc). Literal rows ("new") come before the ":param"
// rows of the same prefix.

#include "core/routing/route_rows.h"

namespace hub::flock_records {

routing::RouteRows flockRecordRoutes();

}  // namespace hub::flock_records
