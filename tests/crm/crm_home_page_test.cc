/*
 * Checks the CRM's home: four figures and up to three lists read from one summary, links to other
 * pages, and quick adding of a lead. HomeApp's open either scripts the summary or leaves it to the
 * fake back end, then waits for loading to end. Link checks tap a label, compare the router's
 * location and pop back to the home. An added lead is opened by the back end's id, or by a local
 * id when the device is offline.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/crm/crm_page_app.h"

namespace hub::crm {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;
using testing::CrmPageApp;

struct HomeApp : CrmPageApp {
  using CrmPageApp::CrmPageApp;
  void open(std::optional<json> summary = std::nullopt) {
    if (summary) server.onJson("GET", "/api/v1/crm/summary", *summary);
    go("/crm");
    // Waits for the loading text to go rather than for content, since a failed summary ends it too
    // and the offline test opens the page that way.
    waitUntil([&] { return !tester.exists(byText("Loading CRM…")); });
  }
};

TEST(CrmHome, TheFiguresAndTheSections) {
  struct Case {
    json summary;
    std::vector<std::string> values;  // the four chips
  };
  // The second chip adds two fields: 2 due today and 1 overdue show 3. A field left out counts as
  // 0, so 1 overdue alone shows 1.
  const Case cases[] = {
      {json::object(), {"0", "0", "0", "0"}},
      {{{"pipeline_open_count", 4},
        {"follow_ups_due_today", 2},
        {"follow_ups_overdue", 1},
        {"won_this_month", 5},
        {"dormant_clients_count", 6}},
       {"4", "3", "5", "6"}},
      {{{"follow_ups_overdue", 1}}, {"0", "1", "0", "0"}},
  };
  for (const auto& c : cases) {
    HomeApp app;
    app.open(c.summary);
    for (const auto& value : c.values) EXPECT_TRUE(app.tester.exists(byText(value))) << c.summary << " " << value;
    // One match is enough for exists, so repeated figures need a count: the empty summary must
    // show "0" four times.
    EXPECT_EQ(app.tester.count(byText(c.values[0])), int(std::count(c.values.begin(), c.values.end(), c.values[0])))
        << c.summary;
    // Without lists only the chip reads "Follow-ups due".
    EXPECT_EQ(app.tester.count(byText("Follow-ups due")), 1);
    EXPECT_FALSE(app.tester.exists(byText("Needs attention (14+ days)")));
    EXPECT_FALSE(app.tester.exists(byText("Recent activity")));
  }
}

TEST(CrmHome, LeadRowsAndActivities) {
  HomeApp app;
  app.open(json{{"due_leads", {{{"id", 3}, {"name", "Ama"}}, {{"id", 4}, {"name", "Kofi"}, {"stage", "vip"}}}},
                {"stale_leads", {{{"id", 5}, {"name", "Esi"}, {"stage", "quoted"}}}},
                {"recent_activities", {{{"summary", "Called Ama"}}, {{"summary", "Met"}, {"occurred_at", "later"}}}}});
  // Once on the chip and once over the list.
  EXPECT_EQ(app.tester.count(byText("Follow-ups due")), 2);
  // Ama has no stage and reads "New", "vip" is shown just as it came, and "quoted" gets the label
  // "Quoted".
  EXPECT_TRUE(app.tester.exists(byText("New")));
  EXPECT_TRUE(app.tester.exists(byText("vip")));
  EXPECT_TRUE(app.tester.exists(byText("Quoted")));
  EXPECT_TRUE(app.tester.exists(byText("Called Ama")));
  EXPECT_TRUE(app.tester.exists(byText("Met")));
  // One activity has no occurred_at and the other holds "later", which is not a time; neither may
  // print a clock time.
  for (const auto& text : app.tester.visibleTexts())
    EXPECT_TRUE(text.find(" AM") == std::string::npos && text.find(" PM") == std::string::npos) << text;
  app.tester.tap(byText("View all"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/crm/leads/stale");
  app.router().pop();
  app.waitFor("Kofi");
  app.tester.tap(byText("Kofi"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/crm/leads/4");
}

TEST(CrmHome, ChipsAndQuickActionsOpenTheirRoutes) {
  const std::pair<std::string, std::string> cases[] = {
      {"In pipeline", "/crm/leads?open_only=1"},
      {"Won this month", "/crm/analytics"},
      {"Dormant clients", "/crm/contacts?lifecycle=client&stale_days=30"},
      {"Contacts", "/crm/contacts"},
      {"All leads", "/crm/leads"},
      {"Pipeline", "/crm/pipeline"},
      {"Follow-ups", "/crm/follow-ups"},
      {"Import CSV", "/crm/import"},
      {"Broadcast", "/crm/broadcast"},
      {"Analytics", "/crm/analytics"},
      {"Clients", "/booking/clients"},
      {"Bookings", "/booking"},
  };
  HomeApp app;
  app.open();
  for (const auto& [label, location] : cases) {
    app.tester.tap(byText(label));
    app.settle();
    EXPECT_EQ(app.router().location(), location) << label;
    app.router().pop();
    app.waitFor("Quick actions");
  }
  app.tester.tap(byText("Follow-ups due"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/crm/follow-ups");
}

TEST(CrmHome, AddLeadOpensTheNewLeadAndClosingOpensNothing) {
  HomeApp app;
  app.open();
  app.tester.tap(byText("Add lead"));
  app.waitFor("Quick add lead");
  app.tester.back();
  app.settle();
  EXPECT_EQ(app.router().location(), "/crm");
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 0u);

  app.tester.tap(byText("Add lead"));
  app.waitFor("Quick add lead");
  app.tester.enterText(byFieldLabel("Name *"), "Ama");
  // The home's button and the form's share this label; the form's comes last.
  app.tester.tap(byText("Add lead").last());
  app.waitForRequests("POST", "/crm/leads");
  app.waitFor("Ama");
  // The fake back end's nextId starts at 100, so the first lead created gets that id.
  EXPECT_EQ(app.router().location(), "/crm/leads/100");
}

// Offline the summary fails, while a quick-added lead is kept on the device
// and opened by its local id.
TEST(CrmHome, OfflineAddLeadStillStoresTheLead) {
  // The local database gives the lead somewhere to be kept, and syncing only when asked keeps an
  // upload from starting by itself, so the count of 0 posts at the end holds.
  HomeApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  app.network().current = platform::connectivity::LinkKind::none;
  app.server.onJson("GET", "/api/v1/crm/summary", {{"detail", "offline"}}, 503);
  app.open();
  EXPECT_TRUE(app.tester.exists(byText("Failed to load")));
  app.tester.tap(byText("Add lead"));
  app.waitFor("Quick add lead");
  app.tester.enterText(byFieldLabel("Name *"), "Ama");
  app.tester.tap(byText("Add lead").last());
  app.waitFor("Timeline");
  const auto rows = app.sql("SELECT id, name FROM crm_leads");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["name"], "Ama");
  // The id is read from the stored row, since it is made on the device and the test cannot know it
  // beforehand.
  EXPECT_EQ(app.router().location(), "/crm/leads/local/" + rows[0]["id"].get<std::string>());
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 0u);
}

}  // namespace
}  // namespace hub::crm
