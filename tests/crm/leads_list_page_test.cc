/*
 * Runs the leads list in a whole test app against a scripted server, and checks both what the
 * screen shows and what was asked over the wire. A test seeds app.backend or replaces a route with
 * app.server.on, navigates with go, waits for a text or a request count, then acts through tester.
 * Request counts run from the start of the app, so a wait names the total reached, not the number
 * of new requests. The offline tests cut the fake link before the page opens and create leads
 * through the CRM service, so the rows come from the local database.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <algorithm>

#include "core/offline/sync_providers.h"
#include "engine/async/main_loop.h"
#include "engine/testing/finder.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/data/local_lead_filters.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/crm/crm_page_app.h"
#include "tests/support/time_zone_scope.h"

namespace hub::crm {
namespace {

using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using nlohmann::json;
using testing::CrmPageApp;
using testsupport::RecordedRequest;
using testsupport::Reply;

// An expected std::nullopt means that the parameter must be missing from the request. The page
// takes open_only=1 as on and sends the server the word true, while open_only=true in the location
// leaves the filter off. The stale and follow-up routes bring their filters with no query at all.
TEST(LeadsList, RoutesSetTitleAndFixedFilters) {
  struct Case {
    std::string location, title;
    std::optional<std::string> openOnly, followUps, staleDays;
  };
  const Case cases[] = {
      {"/crm/leads", "Leads", std::nullopt, std::nullopt, std::nullopt},
      {"/crm/leads?open_only=1", "Leads", "true", std::nullopt, std::nullopt},
      {"/crm/leads?open_only=true", "Leads", std::nullopt, std::nullopt, std::nullopt},
      {"/crm/leads/stale", "Stale leads", "true", std::nullopt, "14"},
      {"/crm/follow-ups", "Follow-ups due", std::nullopt, "true", std::nullopt},
  };
  for (const auto& c : cases) {
    CrmPageApp app;
    app.go(c.location);
    app.waitForRequests("GET", "/crm/leads");
    app.waitFor("No leads yet");
    EXPECT_TRUE(app.tester.exists(byText(c.title))) << c.location;
    EXPECT_EQ(app.lastListParam("open_only"), c.openOnly) << c.location;
    EXPECT_EQ(app.lastListParam("follow_ups_due"), c.followUps) << c.location;
    EXPECT_EQ(app.lastListParam("stale_days"), c.staleDays) << c.location;
    EXPECT_EQ(app.lastListParam("page_size"), "20");
  }
}

// The button depends on pages loaded times 20 against the total. With 40 leads it shows after page
// one (20 < 40) and goes after page two (40 = 40); the 41st lead needs a third page.
TEST(LeadsList, LoadMoreWhileThePagesHaveNotReachedTheTotal) {
  // total → pages on which "Load more" shows.
  const std::pair<int, std::vector<bool>> cases[] = {{40, {true, false}}, {41, {true, true, false}}};
  for (const auto& [total, shown] : cases) {
    CrmPageApp app;
    app.seedLeads(total);
    app.go("/crm/leads");
    app.waitFor("Lead " + std::to_string(total));
    const auto list = engine::byKind(engine::PrimitiveKind::List);
    // With 41 leads the pages end on leads 22, 2 and 1: the last would come out as 41 - 60 + 1 =
    // -18, which max lifts to 1.
    for (std::size_t page = 0; page < shown.size(); ++page) {
      // The newest come first: the page ends on the oldest lead it holds.
      const int last = std::max(1, total - 20 * int(page + 1) + 1);
      app.tester.scrollUntilVisible(byText("Lead " + std::to_string(last)), list);
      EXPECT_EQ(app.tester.exists(byText("Load more")), shown[page]) << total << " page " << page + 1;
      if (!shown[page]) break;
      app.tester.scrollUntilVisible(byText("Load more"), list);
      app.tester.tap(byText("Load more"));
      // Opening the list was request one, so a tap at index 0 makes the total two and asks for
      // page 2.
      app.waitForRequests("GET", "/crm/leads", page + 2);
      EXPECT_EQ(app.lastListParam("page"), std::to_string(page + 2));
    }
    // The later pages were appended, not swapped in: the first page is still
    // above them.
    app.tester.scrollUntilVisible(byText("Lead " + std::to_string(total)), list, -200);
  }
}

TEST(LeadsList, SearchAndStageChipsReloadPageOne) {
  CrmPageApp app;
  app.seedLeads(25, {{"stage", "won"}});
  app.go("/crm/leads");
  app.waitFor("Lead 25");
  // Blanks alone count as no search: submitting them still reloads the list, but the search
  // parameter is left out.
  app.tester.enterText(engine::byFieldLabel("Search name, phone, email…"), "   ");
  app.tester.submit(engine::byFieldLabel("Search name, phone, email…"));
  app.waitForRequests("GET", "/crm/leads", 2);
  EXPECT_EQ(app.lastListParam("search"), std::nullopt);

  // Page two is loaded first, so that the page=1 expected below shows the chip going back to the
  // start.
  app.tester.tap(byText("Load more"));
  app.waitForRequests("GET", "/crm/leads", 3);
  app.tester.tap(byText("Won").first());
  app.waitForRequests("GET", "/crm/leads", 4);
  // Tapping the chosen chip again does not clear it: the list is asked for once more with the
  // stage still won.
  app.tester.tap(byText("Won").first());
  app.waitForRequests("GET", "/crm/leads", 5);
  EXPECT_EQ(app.lastListParam("stage"), "won");
  EXPECT_EQ(app.lastListParam("page"), "1");
  EXPECT_TRUE(app.tester.isSelected(byText("Won").first()));
}

TEST(LeadsList, RowsShowPhoneElseEmailAndTheFollowUpDay) {
  // The follow-up day is shown in local time, so the zone is pinned: 08:00 UTC is 10:00 in
  // Blantyre, still March 5. Declared before the app, the scope also outlives it.
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  CrmPageApp app;
  app.backend->addLead({{"name", "Ama"}, {"contact_email", "ama@farm.mw"}});
  app.backend->addLead({{"name", "Kofi"}, {"contact_phone", "0999"}, {"contact_email", "k@farm.mw"}});
  app.backend->addLead({{"name", "Esi"}, {"next_follow_up_at", "2027-03-05T08:00:00Z"}});
  app.go("/crm/leads");
  app.waitFor("Esi");
  EXPECT_TRUE(app.tester.exists(byText("ama@farm.mw")));
  EXPECT_TRUE(app.tester.exists(byText("0999")));
  EXPECT_FALSE(app.tester.exists(byText("k@farm.mw")));
  EXPECT_TRUE(app.tester.exists(byText("· Follow-up Mar 5")));
}

// The New answer is held back 400 ms while the Won answer comes at once, so the replies arrive in
// the opposite order to the taps. The late one must not overwrite the newer filter's rows.
TEST(LeadsList, ASlowAnswerForAnEarlierFilterIsDropped) {
  CrmPageApp app;
  app.backend->addLead({{"name", "Fresh"}, {"stage", "new"}});
  app.backend->addLead({{"name", "Closed"}, {"stage", "won"}});
  app.go("/crm/leads");
  app.waitFor("Closed");
  auto backend = app.backend;
  app.server.on("GET", "/api/v1/crm/leads", [](const RecordedRequest& r) {
    if (r.queryParam("stage") == "new")
      return Reply::json({{"items", {{{"id", 1}, {"name", "Slow new"}}}}, {"total", 1}})
          .after(std::chrono::milliseconds(400));
    return Reply::json({{"items", {{{"id", 2}, {"name", "Quick won"}}}}, {"total", 1}});
  });
  app.tester.tap(byText("New").first());
  app.tester.tap(byText("Won").first());
  app.waitFor("Quick won");
  app.tester.pump(std::chrono::milliseconds(600));
  app.settle();
  // The first load and one request for each chip: the New request did go out, so it is its answer
  // that was dropped.
  EXPECT_EQ(app.requestsTo("GET", "/crm/leads"), 3u);
  EXPECT_TRUE(app.tester.exists(byText("Quick won")));
  EXPECT_FALSE(app.tester.exists(byText("Slow new")));
}

// Starts each test in bulk mode with leads 1 and 2 selected and lead 3 left out. The selected two
// belong to user 7, so taking the assignee away is a real change.
struct BulkLeads : ::testing::Test {
  CrmPageApp app;
  void SetUp() override {
    app.backend->members = {{{"employee_user_id", 7}, {"employee", {{"full_name", "Grace"}}}}};
    app.backend->addLead({{"id", 1}, {"name", "Ama"}, {"assigned_to_user_id", 7}});
    app.backend->addLead({{"id", 2}, {"name", "Kofi"}, {"assigned_to_user_id", 7}});
    app.backend->addLead({{"id", 3}, {"name", "Esi"}});
    app.go("/crm/leads");
    app.waitFor("Esi");
    app.waitFor("Any assignee");
    app.tester.tap(byTooltip("Bulk select"));
    app.settle();
    app.tester.tap(byText("Ama"));
    app.tester.tap(byText("Kofi"));
    app.waitFor("2 selected");
  }
  // Reads the newest bulk request. back() needs at least one, so call this after waiting for a
  // result that follows the request.
  json lastBulk() { return app.sent("POST", "/crm/leads/bulk").back().json(); }
};

TEST_F(BulkLeads, AssignToNobodySendsNull) {
  app.tester.tap(byText("Assign"));
  app.waitFor("Assign to");
  // The bar and the dialog both say Assign; the last match is the dialog's button, pressed here
  // with nobody chosen.
  app.tester.tap(byText("Assign").last());
  app.waitFor("Assigned 2 leads");
  // Nobody is sent as an explicit null, while the other bulk actions here leave the key out. The
  // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(lastBulk(), (json{{"ids", {1, 2}}, {"assigned_to_user_id", nullptr}}));
  EXPECT_TRUE(app.backend->leads[1]["assigned_to_user_id"].is_null());
  EXPECT_FALSE(app.tester.exists(byText("2 selected")));
  EXPECT_TRUE(app.tester.exists(byTooltip("Bulk select")));
}

TEST_F(BulkLeads, DeleteAsksFirst) {
  app.tester.tap(byText("Delete"));
  app.waitFor("Remove 2 lead(s) and their activities?");
  EXPECT_TRUE(app.tester.exists(byText("Delete selected leads?")));
  app.tester.tap(byText("Cancel"));
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/bulk"), 0u);
  app.tester.tap(byText("Delete"));
  app.waitFor("Remove 2 lead(s) and their activities?");
  app.tester.tap(byText("Delete").last());
  app.waitFor("Deleted 2 leads");
  EXPECT_EQ(lastBulk(), (json{{"ids", {1, 2}}, {"delete", true}}));
  EXPECT_EQ(app.backend->leads.size(), 1u);
  app.waitFor("Esi");
  EXPECT_FALSE(app.tester.exists(byText("Ama")));
}

TEST_F(BulkLeads, AFailureKeepsTheSelection) {
  app.server.on("POST", "/api/v1/crm/leads/bulk", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Bulk is down"}}, 500);
  });
  app.tester.tap(byText("Tags"));
  app.waitFor("Bulk tags");
  app.tester.enterText(engine::byFieldLabel("Add tags (comma-separated)"), "layers");
  app.tester.tap(byText("Apply"));
  app.waitForContaining("Error: ");
  EXPECT_TRUE(app.tester.exists(byTextContaining("Bulk is down")));
  EXPECT_TRUE(app.tester.exists(byText("2 selected")));
  EXPECT_EQ(lastBulk(), (json{{"ids", {1, 2}}, {"tag_names_add", {"layers"}}}));
}

TEST_F(BulkLeads, ChangeStageRunsOnceUntilItsAnswer) {
  // Holds the answer back 300 ms, which leaves time to press the button again while the first
  // change is still running.
  app.server.on("POST", "/api/v1/crm/leads/bulk", [](const RecordedRequest&) {
    return Reply::json({{"updated", 2}}).after(std::chrono::milliseconds(300));
  });
  app.tester.tap(byText("Change stage"));
  app.waitFor("Quoted");
  app.tester.tap(byText("Quoted").last());
  app.tester.pump();
  // While the change runs the bar's actions are busy: a press opens no menu.
  app.tester.tapWhileBusy(byText("Change stage"));
  app.tester.pump();
  EXPECT_EQ(app.tester.count(engine::byKind(engine::PrimitiveKind::MenuItem)), 0);
  app.waitFor("Updated 2 leads");
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/bulk"), 1u);
  EXPECT_EQ(lastBulk(), (json{{"ids", {1, 2}}, {"stage", "quoted"}}));
}

TEST(LeadsList, ExportSavesTheCsvOrSaysWhyNot) {
  CrmPageApp app;
  app.backend->addLead({{"id", 5}, {"name", "Ama"}});
  app.go("/crm/leads");
  app.waitFor("Ama");
  app.tester.tap(byTooltip("Export CSV"));
  app.waitForContaining("Saved crm-leads.csv\n");
  const std::string shown = app.tester.textOf(byTextContaining("Saved crm-leads.csv"));
  // The message is the file name, a line break, then the full path, so the path starts one past
  // the break.
  const std::string saved = shown.substr(shown.find('\n') + 1);
  // rfind with position 0 tests only the start of the string, so what follows crm-leads in the
  // file name is free. QH_DOCUMENTS_DIR must be set, as a std::string cannot be built from null.
  EXPECT_EQ(saved.rfind(std::string(g_getenv("QH_DOCUMENTS_DIR")) + "/crm-leads", 0), 0u) << saved;
  gchar* text = nullptr;
  ASSERT_TRUE(g_file_get_contents(saved.c_str(), &text, nullptr, nullptr));
  EXPECT_EQ(std::string(text), "id,name\n5,Ama\n");
  g_free(text);

  app.server.on("GET", "/api/v1/crm/leads/export", [](const RecordedRequest&) {
    return Reply::json({{"detail", "No export today"}}, 500);
  });
  app.tester.tap(byTooltip("Export CSV"));
  app.waitForContaining("Export failed: ");
}

TEST(LeadsList, OfflineShowsLocalLeadsWithTheirBadges) {
  CrmPageApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  app.network().current = platform::connectivity::LinkKind::none;
  auto crm = app.container().read(crmServiceProvider);
  for (const char* name : {"Ama", "Kofi", "Esi"}) engine::runUntilComplete(crm->createLead({{"name", name}}));
  // Ama and Kofi get a server id and count as synced; Esi stays as created, which leaves exactly
  // one pending badge and, below, two checkboxes.
  app.sql("UPDATE crm_leads SET sync_status = 'synced', server_id = 40 WHERE name = 'Ama'");
  app.sql("UPDATE crm_leads SET sync_status = 'synced', server_id = 41 WHERE name = 'Kofi'");
  app.go("/crm/leads");
  app.waitFor("Esi");
  EXPECT_EQ(app.tester.count(byText("Pending sync")), 1);
  EXPECT_FALSE(app.tester.exists(byText("Load more")));
  EXPECT_EQ(app.requestsTo("GET", "/crm/leads"), 0u);

  app.tester.tap(byTooltip("Bulk select"));
  app.settle();
  // Only the leads the server knows can be selected.
  EXPECT_EQ(app.tester.count(engine::byKind(engine::PrimitiveKind::Checkbox)), 2);
  app.tester.tap(byText("Ama"));
  app.waitFor("1 selected");
  app.tester.tap(byText("Change stage"));
  app.waitFor("Won");
  // No link: the request cannot reach the server.
  app.server.failNext(5, 0);
  app.tester.tap(byText("Won").last());
  app.waitForContaining("Error: ");
  EXPECT_TRUE(app.tester.exists(byText("1 selected")));
}

// Offline the first page holds every kept lead: more than a server page of
// them offers no "Load more" (which would append them all again).
TEST(LeadsList, OfflineMoreThanAPageOfKeptLeadsOffersNoLoadMore) {
  CrmPageApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  app.network().current = platform::connectivity::LinkKind::none;
  auto crm = app.container().read(crmServiceProvider);
  for (int i = 1; i <= 21; ++i) engine::runUntilComplete(crm->createLead({{"name", "Kept " + std::to_string(i)}}));
  app.go("/crm/leads");
  app.waitFor("Kept 21");
  app.tester.scrollUntilVisible(byText("Kept 1"), engine::byKind(engine::PrimitiveKind::List));
  EXPECT_FALSE(app.tester.exists(byText("Load more")));
}

// Offline the follow-ups list holds only the kept leads whose follow-up is
// due; the stale list, which the kept leads cannot answer, says so.
TEST(LeadsList, OfflineFiltersApplyToTheKeptLeadsOrSayTheyNeedAConnection) {
  CrmPageApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  app.network().current = platform::connectivity::LinkKind::none;
  auto crm = app.container().read(crmServiceProvider);
  // The page compares with the real time, so the dates are set around it: a day ago is due, three
  // days ahead is not, and Esi has no follow-up at all.
  const auto now = platform::DateTime::now();
  engine::runUntilComplete(crm->createLead({{"name", "Ama"}, {"next_follow_up_at", now.addDays(-1).toIso8601()}}));
  engine::runUntilComplete(crm->createLead({{"name", "Kofi"}, {"next_follow_up_at", now.addDays(3).toIso8601()}}));
  engine::runUntilComplete(crm->createLead({{"name", "Esi"}}));
  app.go("/crm/follow-ups");
  app.waitFor("Ama");
  EXPECT_FALSE(app.tester.exists(byText("Kofi")));
  EXPECT_FALSE(app.tester.exists(byText("Esi")));

  app.go("/crm/leads/stale");
  app.waitFor("Filters need a connection");
  for (const char* name : {"Ama", "Kofi", "Esi"}) EXPECT_FALSE(app.tester.exists(byText(name))) << name;
  EXPECT_EQ(app.requestsTo("GET", "/crm/leads"), 0u);
}

// The rule the kept leads are filtered by.
TEST(LocalLeadFilters, FollowUpsTagsAndAssignees) {
  // A fixed time keeps the due rule testable. It goes by calendar day, not by the next 24 hours:
  // 18:00 the same day is due at 09:00, but 08:00 the next morning, 23 hours ahead, is not.
  const auto now = platform::DateTime::local(2026, 3, 10, 9);
  const json lead = {{"next_follow_up_at", "2026-03-10T18:00:00"},
                     {"tags", {{{"id", 1}, {"name", "vip"}}}},
                     {"assigned_to_user_id", 9}};
  struct Case {
    LeadFilters filters;
    json lead;
    bool passes;
  };
  // Tags are matched in both shapes a lead can carry: objects with a name under tags, or plain
  // names under tag_names. A lead that lacks the follow-up or the assignee fails a filter on it.
  const Case cases[] = {
      {{.followUpsDue = true}, lead, true},  // later today is due today
      {{.followUpsDue = true}, {{"next_follow_up_at", "2026-03-11T08:00:00"}}, false},
      {{.followUpsDue = true}, json::object(), false},
      {{.tag = "vip"}, lead, true},
      {{.tag = "vip"}, {{"tag_names", {"vip"}}}, true},
      {{.tag = "layers"}, lead, false},
      {{.assignedTo = 9}, lead, true},
      {{.assignedTo = 4}, lead, false},
      {{.assignedTo = 9}, json::object(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(localLeadMatches(c.lead, c.filters, now), c.passes) << c.lead.dump();
  // These two filters are refused before any lead is looked at; a single one of them is enough to
  // throw.
  EXPECT_THROW(requireLocalLeadFilters({.staleDays = 14}), CrmFiltersNeedConnection);
  EXPECT_THROW(requireLocalLeadFilters({.openOnly = true}), CrmFiltersNeedConnection);
  EXPECT_NO_THROW(requireLocalLeadFilters({.followUpsDue = true, .tag = "vip", .assignedTo = 9}));
}

// Back from a lead opened on the third page of "Load more": the three pages
// are still there, scrolled as they were.
TEST(LeadsList, ComingBackFromALeadKeepsThePagesAndTheScroll) {
  CrmPageApp app;
  // 45 leads make pages of 45 to 26, 25 to 6 and 5 to 1, so Lead 3 is in the list only once the
  // third page is loaded.
  app.seedLeads(45);
  app.go("/crm/leads");
  app.waitFor("Lead 45");
  const auto list = engine::byKind(engine::PrimitiveKind::List);
  for (std::size_t asked = 2; asked <= 3; ++asked) {
    app.tester.scrollUntilVisible(byText("Load more"), list);
    app.tester.tap(byText("Load more"));
    app.waitForRequests("GET", "/crm/leads", asked);
  }
  app.tester.scrollUntilVisible(byText("Lead 3"), list);
  app.settle();
  const auto where = app.tester.rectOf(byText("Lead 3"));
  app.tester.tap(byText("Lead 3"));
  app.settle();
  // Without having left the list, coming back would prove nothing, so the test stops here if the
  // tap opened no lead.
  ASSERT_NE(app.router().location(), "/crm/leads");
  app.tester.back();
  app.settle();
  EXPECT_EQ(app.router().location(), "/crm/leads");
  EXPECT_TRUE(app.tester.exists(byText("Lead 3")));
  const auto back = app.tester.rectOf(byText("Lead 3"));
  EXPECT_EQ(back.y, where.y);
  EXPECT_EQ(back.x, where.x);
  // All 45 leads are loaded, so the button is still gone; a list reset to its first page would
  // offer it again.
  EXPECT_FALSE(app.tester.exists(byText("Load more")));
  // The first page is still above the third.
  app.tester.scrollUntilVisible(byText("Lead 45"), list, -200);
}

// The pass that sends it turns the lead synced on the open list, with no
// navigation.
TEST(LeadsList, ALeadSavedOfflineTurnsSyncedOnTheOpenListWhenThePassEnds) {
  CrmPageApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  app.network().current = platform::connectivity::LinkKind::none;
  engine::runUntilComplete(app.container().read(crmServiceProvider)->createLead({{"name", "Chikondi"}}));
  app.go("/crm/leads");
  app.waitFor("Chikondi");
  app.tester.expectText("Pending sync");
  app.network().current = platform::connectivity::LinkKind::wifi;
  // Started without being waited for: waitUntil below runs the loop while the page stays open, as
  // it does for a user.
  engine::detach(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  app.waitUntil([&] { return !app.tester.exists(byText("Pending sync")); });
  app.tester.expectText("Chikondi");
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 1u);
  EXPECT_EQ(app.router().location(), "/crm/leads");
}

TEST(LeadsList, ALeadAddedFromTheListShowsWhenTheFormCloses) {
  CrmPageApp app;
  app.go("/crm/leads");
  app.waitFor("No leads yet");
  // Pulled down, the empty list asks again.
  app.tester.pullToRefresh(byText("No leads yet"));
  app.waitForRequests("GET", "/crm/leads", 2);

  app.tester.tap(byTooltip("Add lead"));
  app.waitFor("Name *");
  app.tester.enterText(engine::byFieldLabel("Name *"), "Chikondi");
  app.tester.tap(byText("Add lead").last());
  app.waitForRequests("POST", "/crm/leads");
  app.waitFor("Chikondi");
  EXPECT_EQ(app.router().location(), "/crm/leads");
  EXPECT_EQ(app.lastListParam("page"), "1");
}

}  // namespace
}  // namespace hub::crm
