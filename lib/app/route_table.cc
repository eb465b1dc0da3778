/*
 * Builds the route tree in two steps. The rows of the features are first gathered in one list,
 * with the console's rows wrapped in their own shell as the last entry. That list then becomes the
 * children of the outer shell, which is placed after the public invoice rows. Where a row is
 * appended therefore decides which frames surround its page.
 */
#include "app/route_table.h"

#include "core/help/help_routes.h"
#include "core/push/push_notification_wrapper.h"
#include "core/routing/route_rows.h"
#include "features/accounting/accounting_routes.h"
#include "features/admin/admin_routes.h"
#include "features/admin/presentation/widgets/admin_shell.h"
#include "features/ai/ai_routes.h"
#include "features/auth/auth_routes.h"
#include "features/bills_expenses/bills_expenses_routes.h"
#include "features/booking/booking_routes.h"
#include "features/chat/chat_routes.h"
#include "features/collaboration/collaboration_routes.h"
#include "features/credit_score/credit_score_routes.h"
#include "features/crm/crm_routes.h"
#include "features/crm_leads/crm_leads_routes.h"
#include "features/daily_logs/daily_log_routes.h"
#include "features/engagement/engagement_routes.h"
#include "features/farm_analytics/farm_analytics_routes.h"
#include "features/farm_detail/farm_detail_routes.h"
#include "features/farm_records/record_routes.h"
#include "features/farmer_team/farmer_team_routes.h"
#include "features/farms/farms_routes.h"
#include "features/feed_records/feed_record_routes.h"
#include "features/flock_records/flock_record_routes.h"
#include "features/home/home_routes.h"
#include "features/invoicing/invoicing_routes.h"
#include "features/knowledge/knowledge_routes.h"
#include "features/market_intelligence/market_intelligence_routes.h"
#include "features/marketplace/marketplace_routes.h"
#include "features/marketplace_orders/marketplace_orders_routes.h"
#include "features/notifications/notifications_routes.h"
#include "features/onboarding/onboarding_routes.h"
#include "features/profile/profile_routes.h"
#include "features/seller_tools/seller_tools_routes.h"
#include "features/sync/sync_routes.h"
#include "features/vet/vet_routes.h"

namespace hub::routing {

std::vector<platform::RouteNode> buildRouteTable() {
  using engine::BuildContext;
  using engine::Node;
  using platform::RouteState;
  // Collects what the outer shell will frame. A new feature's rows belong here unless its pages
  // must appear without that frame.
  RouteRows main;
  // Onboarding, sign-in and first-run pages, the sync pages, home, profile,
  // farm team, settings and help.
  appendRows(main, onboarding::onboardingRoutes());
  // The sign-in pages are children of the outer shell too, so PushNotificationWrapper also
  // surrounds pages shown to signed-out users.
  appendRows(main, auth::signInRoutes());
  appendRows(main, sync::syncRoutes());
  appendRows(main, home::homeRoutes());
  appendRows(main, profile::profileRoutes());
  appendRows(main, farmer_team::farmerTeamRoutes());
  appendRows(main, help::helpRoutes());
  // Farms, farm logs, daily logs and the records under "/farms/:id/".
  appendRows(main, daily_logs::dailyLogRoutes());
  appendRows(main, farms::farmsRoutes());
  appendRows(main, farm_detail::farmDetailRoutes());
  appendRows(main, farm_records::eggRecordRoutes());
  appendRows(main, feed_records::feedRecordRoutes());
  appendRows(main, flock_records::flockRecordRoutes());
  appendRows(main, farm_analytics::farmAnalyticsRoutes());
  // The on-device AI tools.
  appendRows(main, ai::aiRoutes());
  // The marketplace, its purchases and orders.
  appendRows(main, marketplace::marketplaceRoutes());
  appendRows(main, marketplace_orders::marketplaceOrdersRoutes());
  // Engagement, notifications, chat, knowledge and collaboration.
  appendRows(main, engagement::engagementRoutes());
  appendRows(main, notifications::notificationsRoutes());
  appendRows(main, chat::chatRoutes());
  appendRows(main, knowledge::knowledgeRoutes());
  appendRows(main, vet::vetRoutes());
  appendRows(main, collaboration::collaborationRoutes());
  // Seller tools, market intelligence and credit.
  appendRows(main, seller_tools::sellerToolsRoutes());
  appendRows(main, market_intelligence::marketIntelligenceRoutes());
  appendRows(main, credit_score::creditScoreRoutes());
  // The books, the invoices and quotes, the bills and expenses.
  appendRows(main, accounting::accountingRoutes());
  // Invoicing exports two sets of rows: these go inside the outer shell, while publicInvoiceRoutes
  // starts the final table below.
  appendRows(main, invoicing::invoicingRoutes());
  appendRows(main, bills_expenses::billsExpensesRoutes());
  // Leads and their activities.
  appendRows(main, crm::crmRoutes());
  appendRows(main, crm_leads::crmLeadsRoutes());
  // The client book.
  appendRows(main, booking::bookingRoutes());
  // The console's landing page (outside the admin shell), then the console.
  appendRows(main, admin::adminHomeRoutes());
  // The shell takes the console's rows as children and is itself one entry of `main`, so a console
  // page sits inside AdminShell, which sits inside PushNotificationWrapper. The builder passes on
  // the current path as well as the child. No role is checked here: redirectFor does that by path,
  // so a console row needs a path under "/admin/" to be covered by it.
  main.push_back(
      platform::shellRoute([](BuildContext&, const RouteState& s,
                              Node child) { return engine::make<admin::AdminShell>(s.path, std::move(child)); },
                           admin::adminConsoleRoutes()));

  // Starting the table with these rows keeps them beside the outer shell instead of under it, so
  // an invoice link opens without PushNotificationWrapper.
  RouteRows table = invoicing::publicInvoiceRoutes();
  // `main` is moved into the shell here, so each appendRows call and the admin shell have to come
  // before this step; a row added to `main` afterwards would not reach the table.
  table.push_back(
      platform::shellRoute([](BuildContext&, const RouteState&,
                              Node child) { return engine::make<PushNotificationWrapper>(std::move(child)); },
                           std::move(main)));
  return table;
}

}  // namespace hub::routing
