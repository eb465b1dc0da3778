#pragma once
// RouteRows: the rows of the route table that one feature exports from its
// `<feature>_routes.h` at the feature's top. The app (lib/app/route_table.cc)
// puts every feature's rows together inside the shells; rows of pages that
// are not built yet are simply absent, so their locations show the router's
// not-found page.
//
// Builders read their parameters with platform/routing/route_parameters.h
// (path id, optional number, flag, text) and build the page with exactly the
// arguments the page takes:
//
//   rows.push_back(platform::route("/farms/:id", [](engine::BuildContext&, const platform::RouteState& s) {
//     return engine::make<FarmDetailPage>(platform::requirePathId(s, "id"));
//   }));

#include <vector>

#include "platform/routing/ui/router_view.h"

namespace hub::routing {

using RouteRows = std::vector<platform::RouteNode>;

// Moves every row of `rows` to the end of `to`.
inline void appendRows(RouteRows& to, RouteRows rows) {
  for (auto& row : rows) to.push_back(std::move(row));
}

}  // namespace hub::routing
