#pragma once
// The rows of the route table, one function (and one file) per family of
// pages. A feature adds its rows to its family's file; the table
// (app_router.cc) puts the families together in this order inside the main
// shell. Rows of pages that are not built yet are simply absent: their
// locations show the router's not-found page.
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

// Onboarding, sign-in and first-run pages, home, profile, settings, help.
RouteRows accountRoutes();
// Farms, farm logs, daily logs and the records under "/farms/:id/".
RouteRows farmRoutes();
// Farm analytics, "/ai-tools" and its children, the AI pages.
RouteRows analyticsRoutes();
// Marketplace, seller tools, orders, market intelligence, credit score.
RouteRows marketplaceRoutes();
// Accounting, CRM and bookings.
RouteRows businessRoutes();
// Engagement, notifications, chat, knowledge and collaboration.
RouteRows communityRoutes();
// The console's pages inside the admin shell ("/admin" redirects to the dashboard).
RouteRows adminShellRoutes();
// "/admin/home": the console's landing page, outside the admin shell.
RouteRows adminLandingRoutes();

}  // namespace hub::routing
