// The route table as a user meets it. The test reads only the running app's
// router, so it holds however the rows are spread over the source tree: each
// row's pattern is turned into a location (every parameter "7"), resolved
// against the whole table, and the page the matched row builds is named by
// its class, with the shells that frame it.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "features/onboarding/data/onboarding_registry.h"
#include "platform/routing/route_location.h"
#include "platform/routing/route_match.h"
#include "platform/routing/route_parameters.h"
#include "platform/routing/ui/router_view.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/app_harness/route_samples.h"

namespace {

using platform::RouteNode;

// The class of a component, without its namespaces ("FarmListPage").
std::string className(const engine::Node& node) {
  // A builder may return an empty node; it gets a name of its own here, because there is no
  // component to take a class from.
  if (!node) return "(nothing)";
  // typeid below is applied to a reference, not to a pointer, so that it gives the class of the
  // object itself, such as a page, and not the declared base class.
  const engine::Component& component = *node.get();
  int status = 0;
  // __cxa_demangle returns a buffer from malloc, which the caller must release with free; hence
  // the deleter. It sets status to 0 on success and otherwise returns null.
  std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status),
                                              std::free);
  // The buffer is read only when status is 0, since building a string from null is undefined.
  // Otherwise the mangled name is used, which then shows up in the failure text instead of
  // stopping the test.
  std::string name = status == 0 ? full.get() : typeid(component).name();
  // Keeps what follows the last "::", so "hub::farms::FarmListPage" becomes "FarmListPage"; the +
  // 2 steps over the two colons. A name without a namespace is returned whole. Two classes of the
  // same name in different namespaces therefore look alike to the table.
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// One row as plain text, so that what the router does and what kTable expects can be compared and
// printed in the same form.
struct TableRow {
  std::string path;    // the row's pattern
  // Also holds the outcomes in brackets from resolveEveryRow, such as "(shadowed by ...)", so that
  // a broken row turns up as a difference from kTable.
  std::string opens;   // the page's class, or "-> location" for a redirect row
  // Joined by " > ", and empty for a row without a frame, as for the public invoice.
  std::string shells;  // the frames around it, outermost first
  // Orders by path alone, which is enough for sorting the report. Equality below compares all
  // three fields, so two rows can be unequal though neither is less than the other; a search that
  // relies on the order would miss a changed page or shell.
  bool operator<(const TableRow& o) const { return path < o.path; }
  bool operator==(const TableRow& o) const = default;
};

std::string describe(const TableRow& row) { return row.path + " | " + row.opens + " | " + row.shells; }

// What the table does with each of its own rows' sample locations.
std::vector<TableRow> resolveEveryRow(testsupport::AppHarness& app) {
  // The whole table is kept for the loop, because each sample location is matched against all rows
  // and not just against its own.
  const std::vector<RouteNode> routes = testsupport::AppHarness::routeTable();
  // Builders need a build context. The root element of the running app serves for each row, so the
  // app must have drawn something before this is called; the test opens a page first.
  engine::BuildContext& context = *app.tester.tree().rootElement();
  const std::vector<std::string> patterns = testsupport::routePatterns(routes);
  std::vector<TableRow> rows;
  for (const auto& pattern : patterns) {
    // The pattern "/farms/:id/edit" is tried as "/farms/7/edit". A whole number suits the pages
    // that parse their id while they are built and throw on other text.
    const auto location = platform::parseLocation(testsupport::sampleLocation(pattern));
    const platform::RouteMatch match = platform::matchLocation(routes, location);
    // The row starts as "(no match)" and keeps that text unless a step below replaces it. That is
    // also the result for a row that is matched but has neither a built page nor a redirect.
    TableRow row{pattern, "(no match)", ""};
    if (!match.found()) {
      rows.push_back(row);
      continue;
    }
    const platform::MatchStep& leaf = match.chain.back();
    // Another row took the location. If "/farms/:id" won over "/farms/new", the row for
    // "/farms/new" would read "(shadowed by /farms/:id)", which tells the maintainer which row to
    // look at.
    if (leaf.pattern != pattern) row.opens = "(shadowed by " + leaf.pattern + ")";
    // The chain runs from the outermost match to the leaf, which gives the shells their order.
    // Steps that are not shells add nothing to the text.
    for (const auto& step : match.chain) {
      if (step.node->kind != RouteNode::Kind::Shell) continue;
      // A shell of another kind cannot be built here and is written as "?", so it still counts as
      // a frame and differs from the expected names.
      const auto* shell = dynamic_cast<const platform::BuiltShell*>(step.node->shell.get());
      if (!row.shells.empty()) row.shells += " > ";
      // The shell is built around an empty child: only the class of the outermost node it returns
      // is read, so the content does not matter.
      row.shells += shell ? className(shell->build(context, platform::stateFor(location, match, &step), {})) : "?";
    }
    // A shadowed row ends here, after its shells were collected, so the failure text shows the
    // frames of the row that won. Its page is not built, since that page belongs to another
    // pattern.
    if (leaf.pattern != pattern) {
      rows.push_back(row);
      continue;
    }
    // The state is made for the leaf step, so that the page's builder finds the sample parameters.
    const platform::RouteState state = platform::stateFor(location, match, &leaf);
    // The page comes before the redirect: a row that has both is named by its page. A redirect is
    // called with the sample location, so "/farms/:id/daily-logs/insights" gives "->
    // /farms/7/analytics/daily-records", and one that returns no target gives "-> (stays)".
    if (const auto* page = dynamic_cast<const platform::BuiltPage*>(leaf.node->page.get()))
      row.opens = className(page->build(context, state));
    else if (leaf.node->redirect)
      row.opens = "-> " + leaf.node->redirect(platform::stateFor(location, match)).value_or("(stays)");
    rows.push_back(row);
  }
  return rows;
}

// These strings are compared with the text that resolveEveryRow puts together, so the class names,
// the order and the " > " must agree with it to the letter.
const char* const kMain = "PushNotificationWrapper";
// The console's frame lies inside the common one. "/admin/home" is listed with kMain instead,
// although its path begins with "/admin".
const char* const kAdmin = "PushNotificationWrapper > AdminShell";

// {path, the page it opens, its shells}, by path. A redirect row names where
// its sample location goes.
const std::vector<TableRow> kTable = {
    {"/accounting", "AccountingDashboardPage", kMain},
    {"/accounting/ar/aging", "ArAgingPage", kMain},
    {"/accounting/audit", "AccountingAuditLogPage", kMain},
    {"/ai-tools", "AIToolsHubPage", kMain},
    {"/ai-tools/farms/:id/ask", "OfflineAskFarmPage", kMain},
    {"/ai-tools/farms/:id/briefing", "OfflineBriefingPage", kMain},
    {"/ai-tools/farms/:id/copilot", "FarmCopilotPage", kMain},
    {"/ai-tools/farms/:id/forecast", "OfflineForecastPage", kMain},
    {"/ai-tools/farms/:id/health-scan", "PoultryHealthScanPage", kMain},
    {"/ai-tools/farms/:id/health-scan/history", "PoultryHealthScanHistoryPage", kMain},
    {"/ai-tools/farms/:id/insights", "OfflineFarmInsightsPage", kMain},
    {"/ai-tools/packs", "AiPackSettingsPage", kMain},
    {"/ai/vet-contributions", "VetContributionPage", kMain},
    {"/accounting/bank-import", "BankImportPage", kMain},
    {"/accounting/chart", "ChartOfAccountsPage", kMain},
    {"/accounting/contacts", "AccountingContactsPage", kMain},
    {"/accounting/contacts/:id/statement", "ContactStatementPage", kMain},
    {"/accounting/fiscal", "FiscalPeriodsPage", kMain},
    {"/accounting/invoice-branding", "InvoiceBrandingPage", kMain},
    {"/accounting/invoices", "InvoicesPage", kMain},
    {"/accounting/invoices/:id", "InvoiceDetailPage", kMain},
    {"/accounting/invoices/:id/edit", "InvoiceEditorPage", kMain},
    {"/accounting/invoices/new", "InvoiceEditorPage", kMain},
    {"/accounting/journal", "JournalEntriesPage", kMain},
    {"/accounting/journal/bulk", "BulkJournalImportPage", kMain},
    {"/accounting/journal/new", "JournalEntryEditorPage", kMain},
    {"/accounting/opening-balance", "OpeningBalancePage", kMain},
    {"/accounting/payment-details", "InvoicePaymentProfilePage", kMain},
    {"/accounting/reconciliation", "ReconciliationPage", kMain},
    {"/accounting/settings", "AccountingSettingsPage", kMain},
    {"/accounting/tax-codes", "TaxCodesPage", kMain},
    {"/accounting/balance-sheet", "BalanceSheetPage", kMain},
    {"/accounting/bills", "BillsPage", kMain},
    {"/accounting/bills/:id", "BillDetailPage", kMain},
    {"/accounting/bills/:id/edit", "BillEditorPage", kMain},
    {"/accounting/bills/new", "BillEditorPage", kMain},
    {"/accounting/cash-flow", "CashFlowPage", kMain},
    {"/accounting/expenses/new", "ExpenseEditorPage", kMain},
    {"/accounting/general-ledger", "GeneralLedgerPage", kMain},
    {"/accounting/profit-and-loss", "ProfitAndLossPage", kMain},
    {"/accounting/sales-by-category", "SalesByCategoryPage", kMain},
    {"/accounting/tax-summary", "TaxSummaryPage", kMain},
    {"/accounting/trial-balance", "TrialBalancePage", kMain},
    {"/admin", "-> /admin/dashboard", kAdmin},
    {"/admin/accounting", "AdminAccountingPage", kAdmin},
    {"/admin/actions", "AdminActionsPage", kAdmin},
    {"/admin/analytics", "AdminAnalyticsPage", kAdmin},
    {"/admin/dashboard", "AdminDashboardPage", kAdmin},
    {"/admin/deletion-requests", "AdminDeletionRequestsPage", kAdmin},
    {"/admin/farms", "AdminFarmsPage", kAdmin},
    {"/admin/home", "AdminHomePage", kMain},
    {"/admin/knowledge", "AdminKnowledgePage", kAdmin},
    {"/admin/market", "AdminMarketPage", kAdmin},
    {"/admin/market-intelligence", "AdminMarketIntelligencePage", kAdmin},
    {"/admin/monitor", "AdminMonitorPage", kAdmin},
    {"/admin/notifications", "AdminBroadcastNotificationsPage", kAdmin},
    {"/admin/orders/:orderId", "AdminOrderDetailPage", kAdmin},
    {"/admin/oversight", "AdminOversightPage", kAdmin},
    {"/admin/settings", "AdminSettingsPage", kAdmin},
    {"/admin/users", "AdminUsersPage", kAdmin},
    {"/admin/users/:userId", "AdminUserDetailPage", kAdmin},
    {"/admin/vet/contributions", "AdminVetContributionsPage", kAdmin},
    {"/admin/vet/credentials", "AdminVetCredentialsPage", kAdmin},
    {"/admin/verifications", "AdminVerificationsPage", kAdmin},
    {"/booking", "BookingHomePage", kMain},
    {"/booking/bookings", "BookingsListPage", kMain},
    {"/booking/bookings/:id", "BookingDetailPage", kMain},
    {"/booking/bookings/:id/edit", "BookingFormPage", kMain},
    {"/booking/bookings/new", "BookingFormPage", kMain},
    {"/booking/clients", "ClientsListPage", kMain},
    {"/booking/clients/:id", "ClientDetailPage", kMain},
    {"/booking/clients/:id/edit", "ClientFormPage", kMain},
    {"/booking/clients/new", "ClientFormPage", kMain},
    {"/booking/settings", "BookingReminderSettingsPage", kMain},
    {"/chat", "ChatListPage", kMain},
    {"/chat/:id", "ChatRoomPage", kMain},
    {"/chat/new", "NewConversationPage", kMain},
    {"/collaborations", "CollaborationListPage", kMain},
    {"/collaborations/:id", "CollaborationDetailPage", kMain},
    {"/collaborations/new", "CreateCollaborationPage", kMain},
    {"/conflicts/resolve", "ConflictResolutionPage", kMain},
    {"/crm", "CrmHomePage", kMain},
    {"/crm/analytics", "CrmAnalyticsPage", kMain},
    {"/crm/broadcast", "CrmBroadcastPage", kMain},
    {"/crm/contacts", "ContactsPage", kMain},
    {"/crm/duplicates", "CrmDuplicatesPage", kMain},
    {"/crm/follow-ups", "LeadsListPage", kMain},
    {"/crm/import", "CrmImportPage", kMain},
    {"/crm/leads", "LeadsListPage", kMain},
    {"/crm/leads/:id", "LeadDetailPage", kMain},
    {"/crm/leads/:id/edit", "LeadFormPage", kMain},
    {"/crm/leads/local/:localId", "LeadDetailPage", kMain},
    {"/crm/leads/local/:localId/edit", "LeadFormPage", kMain},
    {"/crm/leads/new", "LeadFormPage", kMain},
    {"/crm/leads/stale", "LeadsListPage", kMain},
    {"/crm/pipeline", "PipelinePage", kMain},
    {"/crm/settings", "CrmSettingsPage", kMain},
    {"/engagement/achievements", "AchievementsPage", kMain},
    {"/engagement/challenges", "ChallengesPage", kMain},
    {"/engagement/daily-spin", "DailySpinPage", kMain},
    {"/engagement/delivery-planner", "DeliveryPlannerPage", kMain},
    {"/engagement/favorites", "FavoritesPage", kMain},
    {"/engagement/group-buys", "GroupBuysPage", kMain},
    {"/engagement/log-reminders", "LogReminderSettingsPage", kMain},
    {"/engagement/notification-preferences", "NotificationPreferencesPage", kMain},
    {"/engagement/posts", "FarmerPostsPage", kMain},
    {"/engagement/savings", "SavingsPage", kMain},
    {"/engagement/standing-orders", "StandingOrdersPage", kMain},
    {"/notifications", "NotificationsPage", kMain},
    {"/farmer-team", "FarmerTeamPage", kMain},
    {"/farms", "FarmListPage", kMain},
    {"/farms/:farmId/logs/:logId", "FarmLogDetailPage", kMain},
    {"/farms/:farmId/logs/:logId/edit", "CreateFarmLogPage", kMain},
    {"/farms/:id", "FarmDetailPage", kMain},
    {"/farms/:id/analytics/advanced", "AdvancedAnalyticsPage", kMain},
    {"/farms/:id/ask-farm", "OfflineAskFarmPage", kMain},
    {"/farms/:id/analytics/daily-records", "DailyRecordsInsightsPage", kMain},
    {"/farms/:id/analytics/forecast", "ForecastingPage", kMain},
    {"/farms/:id/bird-batches", "BirdBatchesTablePage", kMain},
    {"/farms/:id/briefing", "MorningBriefingPage", kMain},
    {"/farms/:id/bird-batches/analytics", "ExtendedFarmRecordsAnalyticsPage", kMain},
    {"/farms/:id/bird-batches/new", "BirdBatchRecordForm", kMain},
    {"/farms/:id/breeding-records", "BreedingRecordsTablePage", kMain},
    {"/farms/:id/breeding-records/analytics", "ExtendedFarmRecordsAnalyticsPage", kMain},
    {"/farms/:id/breeding-records/new", "BreedingRecordForm", kMain},
    {"/farms/:id/daily-logs", "DailyLogsListPage", kMain},
    {"/farms/:id/daily-logs/:logId", "DailyFarmLogPage", kMain},
    {"/farms/:id/daily-logs/insights", "-> /farms/7/analytics/daily-records", kMain},
    {"/farms/:id/daily-logs/new", "DailyFarmLogForm", kMain},
    {"/farms/:id/dashboard", "FarmerDashboardPage", kMain},
    {"/farms/:id/edit", "EditFarmPage", kMain},
    {"/farms/:id/egg-production/:recordId", "EggProductionRecordEditPage", kMain},
    {"/farms/:id/egg-production/analytics", "EggProductionAnalyticsPage", kMain},
    {"/farms/:id/egg-production/edit-day", "EggProductionRecordForm", kMain},
    {"/farms/:id/egg-production/new", "EggProductionRecordForm", kMain},
    {"/farms/:id/egg-production/table", "EggProductionTablePage", kMain},
    {"/farms/:id/feed-lots", "FeedLotsListPage", kMain},
    {"/farms/:id/feed-lots/:lotId", "FeedLotDetailPage", kMain},
    {"/farms/:id/feed-lots/add", "FeedLotFormPage", kMain},
    {"/farms/:id/feed-records/analytics", "FeedEfficiencyAnalyticsPage", kMain},
    {"/farms/:id/feed-records/new", "FeedUsageRecordForm", kMain},
    {"/farms/:id/feed-records/table", "FeedUsageTablePage", kMain},
    {"/farms/:id/health-treatments", "HealthTreatmentsTablePage", kMain},
    {"/farms/:id/health-treatments/analytics", "ExtendedFarmRecordsAnalyticsPage", kMain},
    {"/farms/:id/health-treatments/new", "MedicationRecordForm", kMain},
    {"/farms/:id/health/new", "CreateFarmHealthMetricPage", kMain},
    {"/farms/:id/incubator-batches", "IncubatorBatchesTablePage", kMain},
    {"/farms/:id/incubator-batches/analytics", "ExtendedFarmRecordsAnalyticsPage", kMain},
    {"/farms/:id/incubator-batches/new", "IncubatorRecordForm", kMain},
    {"/farms/:id/logs", "FarmLogsListPage", kMain},
    {"/farms/:id/logs/new", "CreateFarmLogPage", kMain},
    {"/farms/:id/other/new", "OtherRecordFormPage", kMain},
    {"/farms/:id/profile", "FarmProfilePage", kMain},
    {"/farms/:id/quick-log", "QuickLogPage", kMain},
    {"/farms/:id/recording-groups", "RecordingGroupsPage", kMain},
    {"/farms/:id/records/new", "RecordTypeSelectionPage", kMain},
    {"/farms/:id/sales/new", "SalesRecordFormPage", kMain},
    {"/farms/:id/tasks", "FarmTasksPage", kMain},
    {"/farms/new", "CreateFarmPage", kMain},
    {"/farms/overview", "MultiFarmOverviewPage", kMain},
    {"/farms/reputation", "FarmerReputationPage", kMain},
    {"/help", "HelpIndexPage", kMain},
    {"/home", "HomePage", kMain},
    {"/invoices/:shareToken", "PublicInvoicePage", ""},
    {"/storefront/:farmerId", "FarmerStorefrontPage", kMain},
    {"/knowledge", "KnowledgeListPage", kMain},
    {"/knowledge/:id", "KnowledgeDetailPage", kMain},
    {"/knowledge/ask", "KnowledgeAskPage", kMain},
    {"/login", "LoginPage", kMain},
    {"/marketplace", "ProductListPage", kMain},
    {"/marketplace/products/:id", "ProductDetailPage", kMain},
    {"/marketplace/cart", "CartPage", kMain},
    {"/marketplace/checkout", "CheckoutPage", kMain},
    {"/marketplace/orders", "OrdersPage", kMain},
    {"/orders", "OrdersPage", kMain},
    {"/marketplace/orders/:id", "OrderDetailPage", kMain},
    {"/marketplace/products/new", "CreateProductPage", kMain},
    {"/marketplace/products/:id/edit", "EditProductPage", kMain},
    {"/marketplace/products/:id/images", "ProductImagesPage", kMain},
    {"/onboarding", "OnboardingPage", kMain},
    {"/otp-verify", "OTPVerificationPage", kMain},
    {"/profile", "MyProfilePage", kMain},
    {"/profile/activities", "AllActivitiesPage", kMain},
    {"/profile/edit", "EditProfilePage", kMain},
    {"/profile/verification", "VerificationPage", kMain},
    {"/profile/vet-credential", "VetCredentialPage", kMain},
    {"/register", "RegisterPage", kMain},
    {"/reset-password", "ResetPasswordPage", kMain},
    {"/reset-password/confirm", "ResetPasswordConfirmPage", kMain},
    {"/settings", "SettingsPage", kMain},
    {"/settings/account-data", "AccountDataPortabilityPage", kMain},
    {"/settings/sync-logs", "SyncLogsPage", kMain},
    {"/setup", "SetupPage", kMain},
    {"/users/:userId/profile", "UserPublicProfilePage", kMain},
    {"/verify-email", "VerifyEmailPage", kMain},
    // Seller tools, market intelligence and credit.
    {"/credit-score", "CreditScorePage", kMain},
    {"/market-intelligence/demand", "DemandBoardPage", kMain},
    {"/market-intelligence/prices", "PriceBoardPage", kMain},
    {"/marketplace/demand", "BuyerDemandPostPage", kMain},
    {"/marketplace/products/:id/sell-assist", "SellAssistPage", kMain},
    {"/marketplace/seller", "SellerCommandCenterPage", kMain},
    {"/marketplace/offers", "ProductOffersPage", kMain},
    {"/marketplace/seller/inbox", "SellerInboxPage", kMain},
    {"/marketplace/seller/notify", "-> /crm/broadcast", kMain},
    {"/marketplace/seller/priority-listings", "PriorityListingsPage", kMain},
    {"/marketplace/seller/run-sheet", "SellerRunSheetPage", kMain},
    {"/marketplace/seller/settings", "SellerFulfillmentSettingsPage", kMain},
    {"/marketplace/seller/unsettled", "SellerUnsettledPage", kMain},
};

TEST(RouteTable, ListsEveryPathWithThePageItOpensAndItsShells) {
  // The flag is set through a static call and not on an app, so each test sets the value it needs
  // before it makes its harness and does not depend on which test ran before.
  hub::onboarding::OnboardingRegistry::setComplete(true);
  testsupport::AppHarness app("farmer");
  // Gives the app a page to draw, so that its tree has a root element to build the rows with. The
  // redirects tested further down play no part in the table, which is matched directly.
  app.go("/help");
  std::vector<TableRow> rows = resolveEveryRow(app);

  std::set<std::string> seen;
  // insert() reports false for a path it already holds. This needs its own check, because the
  // searches below would find both copies of a doubled row in kTable and stay silent.
  for (const auto& row : rows) EXPECT_TRUE(seen.insert(row.path).second) << "two rows for " << row.path;
  // The searches go from front to back and need no order; sorting makes the failures come out by
  // path, however the rows are arranged in the source.
  std::sort(rows.begin(), rows.end());
  // A copy, because kTable is constant and keeps its grouping.
  std::vector<TableRow> expected = kTable;
  std::sort(expected.begin(), expected.end());
  // Both directions are compared, so a row that opens another page is reported twice: as missing
  // with the expected page, and as not expected with the page it has now. A new route gives just
  // the second message, a removed one just the first.
  for (const auto& row : expected)
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) ADD_FAILURE() << "missing: " << describe(row);
  for (const auto& row : rows)
    if (std::find(expected.begin(), expected.end(), row) == expected.end())
      ADD_FAILURE() << "not expected: " << describe(row);
  // Catches a difference that the two searches cannot see, such as a row listed twice in kTable.
  EXPECT_EQ(rows.size(), expected.size());
}

// Where the router ends when a user of each kind asks for a location, and
// the page shown there.
struct Visit {
  // May carry a query, as in "/login?fromOnboarding=1", which the redirects take into account.
  std::string asked;
  // Compared with the router's full location, so a query that a redirect adds must be written here
  // too.
  std::string endsAt;
  std::string page;  // the class on top of the stack
};

// Names the page by building it again from the top item of the router's stack, not by searching
// the drawn tree. An error thrown by the page's builder therefore reaches the caller, which the
// tests of bad ids rely on.
std::string pageOnTop(testsupport::AppHarness& app) {
  const platform::StackItem* top = platform::topItem(app.router().stack());
  // An empty stack and a top item that is no page give the same text, so that a visit to an
  // unknown location can be told from one whose page is of a kind that cannot be built here ("?").
  if (!top || top->kind != platform::StackItem::Kind::Page) return "(not found)";
  const auto* page = dynamic_cast<const platform::BuiltPage*>(top->node->page.get());
  return page ? className(page->build(*app.tester.tree().rootElement(), top->state)) : "?";
}

// The visits run one after another in the same app, so each starts from where the one before
// ended. A failed check does not stop the list, and every message names the location asked for.
void expectVisits(testsupport::AppHarness& app, const std::vector<Visit>& visits) {
  for (const auto& visit : visits) {
    app.go(visit.asked);
    EXPECT_EQ(app.router().location(), visit.endsAt) << "asked for " << visit.asked;
    EXPECT_EQ(pageOnTop(app), visit.page) << "asked for " << visit.asked;
  }
}

// A bill or invoice id that is not a whole number opens no page (the view shows its
// error placeholder): an edit form of no bill would save a new one.
TEST(RouteTable, ABillIdThatIsNotANumberOpensNoPage) {
  hub::onboarding::OnboardingRegistry::setComplete(true);
  testsupport::AppHarness app("farmer");
  // "4x" and "1.5" begin with a digit on purpose: reading just the leading number would open farm
  // 4 or chat 1. The whole text has to be a number.
  for (const char* location : {"/accounting/bills/abc/edit", "/accounting/bills/abc", "/accounting/invoices/abc/edit",
                               "/booking/clients/abc", "/booking/clients/abc/edit", "/booking/bookings/abc",
                               "/booking/bookings/abc/edit", "/collaborations/abc", "/collaborations/1.5", "/chat/abc",
                               "/chat/1.5", "/farms/abc/briefing", "/farms/4x/quick-log", "/storefront/abc"}) {
    app.go(location);
    // The router itself accepts these locations, because a parameter such as ":id" matches "abc"
    // as well. The refusal comes when the page is built and reads its parameter, so the error is
    // expected from pageOnTop and not from go.
    EXPECT_THROW(pageOnTop(app), platform::RouteParameterError) << location;
  }
}

TEST(RouteTable, AConsoleUserIdThatIsNotANumberOpensNoPage) {
  hub::onboarding::OnboardingRegistry::setComplete(true);
  // Needs a role that may enter the console. A farmer would be sent to "/home", where the page
  // builds without an error, and the check would say nothing about the ids.
  testsupport::AppHarness app("admin");
  for (const char* location : {"/admin/users/abc", "/admin/orders/12a", "/admin/orders/1.5"}) {
    app.go(location);
    EXPECT_THROW(pageOnTop(app), platform::RouteParameterError) << location;
  }
}

TEST(RouteTableRedirects, ASignedOutUserStaysOnTheSignInPagesAndPublicInvoices) {
  hub::onboarding::OnboardingRegistry::setComplete(true);
  // A harness without a role is signed out.
  testsupport::AppHarness app;
  // An unknown path ends at the sign-in page too, so the sign-in rule comes before any "not
  // found". With onboarding done, "/onboarding" leads to "/login" with the fromOnboarding mark,
  // and the public invoice opens without an account.
  expectVisits(app, {
                        {"/farms/7", "/login", "LoginPage"},
                        {"/home", "/login", "LoginPage"},
                        {"/admin/home", "/login", "LoginPage"},
                        {"/no/such/page", "/login", "LoginPage"},
                        {"/register", "/register", "RegisterPage"},
                        {"/setup", "/setup", "SetupPage"},
                        {"/reset-password/confirm", "/reset-password/confirm", "ResetPasswordConfirmPage"},
                        {"/onboarding", "/login?fromOnboarding=1", "LoginPage"},
                        {"/invoices/tok-1", "/invoices/tok-1", "PublicInvoicePage"},
                    });
}

TEST(RouteTableRedirects, AFirstRunGoesThroughOnboardingUnlessItCameFromThere) {
  // With onboarding still to be done and nobody signed in, the first-run rule takes the place of
  // the sign-in rule: "/farms/7" now leads to "/onboarding" and not to "/login".
  hub::onboarding::OnboardingRegistry::setComplete(false);
  testsupport::AppHarness app;
  // The mark fromOnboarding=1 lets "/login" and "/register" through, without which the user would
  // be sent back to onboarding from there. It does not help "/setup", and the public invoice opens
  // without it.
  expectVisits(app, {
                        {"/login", "/onboarding", "OnboardingPage"},
                        {"/farms/7", "/onboarding", "OnboardingPage"},
                        {"/login?fromOnboarding=1", "/login?fromOnboarding=1", "LoginPage"},
                        {"/register?fromOnboarding=1", "/register?fromOnboarding=1", "RegisterPage"},
                        {"/setup?fromOnboarding=1", "/onboarding", "OnboardingPage"},
                        {"/invoices/tok-1", "/invoices/tok-1", "PublicInvoicePage"},
                    });
}

TEST(RouteTableRedirects, ASignedInUserLeavesTheSignInPagesButMayFinishSetUp) {
  hub::onboarding::OnboardingRegistry::setComplete(true);
  testsupport::AppHarness app("farmer");
  // The password reset and "/setup" stay open to a signed-in user, while sign-in, registration,
  // code entry and onboarding lead home. The last visit follows a redirect of the table's own row,
  // and shows that farm id 7 is carried over into the new location.
  expectVisits(app,
               {
                   {"/login", "/home", "HomePage"},
                   {"/register", "/home", "HomePage"},
                   {"/otp-verify", "/home", "HomePage"},
                   {"/onboarding", "/home", "HomePage"},
                   {"/setup", "/setup", "SetupPage"},
                   {"/reset-password", "/reset-password", "ResetPasswordPage"},
                   {"/settings", "/settings", "SettingsPage"},
                   {"/farms/7/daily-logs/insights", "/farms/7/analytics/daily-records", "DailyRecordsInsightsPage"},
               });
}

TEST(RouteTableRedirects, ASignedInFirstRunSkipsOnboarding) {
  // The same flag as in the first-run test, but with a user signed in: being signed in outweighs
  // the unfinished onboarding, so "/help" opens directly and "/onboarding" leads home.
  hub::onboarding::OnboardingRegistry::setComplete(false);
  testsupport::AppHarness app("farmer");
  expectVisits(app, {
                        {"/onboarding", "/home", "HomePage"},
                        {"/help", "/help", "HelpIndexPage"},
                    });
}

TEST(RouteTableRedirects, OnlyAdministrativeRolesReachTheConsole) {
  hub::onboarding::OnboardingRegistry::setComplete(true);
  {
    // The block ends the farmer's app before the staff apps are made, so that two harnesses do not
    // exist at once.
    testsupport::AppHarness farmer("farmer");
    // "/admin/home" is asked for as well because it has no AdminShell around it: the role rule has
    // to cover it by its path and not by its frame.
    expectVisits(farmer, {
                             {"/admin", "/home", "HomePage"},
                             {"/admin/home", "/home", "HomePage"},
                             {"/admin/users", "/home", "HomePage"},
                         });
  }
  // A new harness for each role. "/admin" goes on to the dashboard by its row's redirect, which a
  // farmer does not get to, while "/admin/home" stays where it is.
  for (const char* role : {"admin", "super_admin", "moderator"}) {
    testsupport::AppHarness staff(role);
    EXPECT_NO_FATAL_FAILURE(expectVisits(staff,
                                         {
                                             {"/admin", "/admin/dashboard", "AdminDashboardPage"},
                                             {"/admin/home", "/admin/home", "AdminHomePage"},
                                         }))
        << role;
  }
}

}  // namespace
