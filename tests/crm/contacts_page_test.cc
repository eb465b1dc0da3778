/*
 * Drives the CRM contacts page against a fake backend and checks both what it shows and what it
 * asks the server for. Data and custom replies are put in place before the action that needs them;
 * then the test navigates or taps, waits, and inspects the recorded requests. The tests cover
 * route presets, filters, paging, row taps, bulk actions, answers that arrive late and a failed
 * load. Several waits count requests, so one load more or fewer on the page shifts the numbers
 * after it.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "tests/crm/crm_page_app.h"
#include "tests/support/time_zone_scope.h"

namespace hub::crm {
namespace {

using engine::byKind;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using engine::PrimitiveKind;
using nlohmann::json;
using testing::CrmPageApp;
using testsupport::RecordedRequest;
using testsupport::Reply;

struct ContactsApp : CrmPageApp {
  using CrmPageApp::CrmPageApp;
  // The query parameter `name` of the latest contacts request, or none.
  std::optional<std::string> lastParam(const std::string& name) const {
    // None can mean that no request was sent or that the latest one lacks the parameter, so wait
    // for the request before expecting none.
    const auto list = sent("GET", "/crm/contacts");
    return list.empty() ? std::nullopt : list.back().queryParam(name);
  }
  // Two leads (1 Ama, 2 Kofi) and one booking client (50 Mercy).
  void seedMixed() {
    // This lead is in the quoted stage, which the stage menu test relies on when it renames that
    // stage's label.
    backend->addLead({{"id", 1}, {"name", "Ama"}, {"stage", "quoted"}});
    backend->addLead({{"id", 2}, {"name", "Kofi"}});
    backend->addClient({{"id", 50}, {"name", "Mercy"}, {"phone", "0888 555"}});
  }
  // Waits for the client row as a sign that the list has loaded, so seedMixed() has to be called
  // first.
  void openBulk() {
    go("/crm/contacts");
    waitFor("Mercy");
    tester.tap(byTooltip("Bulk select prospects"));
    settle();
  }
};

// The "Stale 30d" chip lights up for exactly 30. Another number such as 14 is still sent as a
// filter but leaves the chip unselected, and "abc" is dropped altogether.
TEST(Contacts, TheRoutePresetsLifecycleAndStaleness) {
  struct Case {
    std::string location;
    std::optional<std::string> lifecycle, staleDays;
    std::string selectedChip;
    bool staleChip;
  };
  const Case cases[] = {
      {"/crm/contacts", std::nullopt, std::nullopt, "All", false},
      {"/crm/contacts?stale_days=abc", std::nullopt, std::nullopt, "All", false},
      {"/crm/contacts?stale_days=30", std::nullopt, "30", "All", true},
      {"/crm/contacts?stale_days=14", std::nullopt, "14", "All", false},
      {"/crm/contacts?lifecycle=client&stale_days=30", "client", "30", "Clients", true},
  };
  for (const auto& c : cases) {
    // A new app for each location, so its latest request cannot come from the case before.
    ContactsApp app;
    app.go(c.location);
    // The backend is empty here, so this text marks the end of the first load.
    app.waitFor("No contacts match");
    EXPECT_EQ(app.lastParam("lifecycle"), c.lifecycle) << c.location;
    EXPECT_EQ(app.lastParam("stale_days"), c.staleDays) << c.location;
    EXPECT_EQ(app.lastParam("page_size"), "20");
    EXPECT_TRUE(app.tester.isSelected(byText(c.selectedChip))) << c.location;
    EXPECT_EQ(app.tester.isSelected(byText("Stale 30d")), c.staleChip) << c.location;
  }
}

TEST(Contacts, ThePagerShowsAboveTwentyRows) {
  {
    // Twenty rows fill one page exactly, so no pager is shown; the 21 leads further down are the
    // smallest number that brings it up.
    ContactsApp app;
    app.seedLeads(20);
    app.go("/crm/contacts");
    app.waitFor("Lead 20");
    EXPECT_FALSE(app.tester.exists(byText("Page 1")));
  }
  ContactsApp app;
  app.seedLeads(21);
  app.go("/crm/contacts");
  app.waitFor("Page 1");
  EXPECT_FALSE(app.tester.isEnabled(byTooltip("Previous page")));
  EXPECT_TRUE(app.tester.isEnabled(byTooltip("Next page")));
  app.tester.tap(byTooltip("Next page"));
  app.waitFor("Page 2");
  EXPECT_EQ(app.lastParam("page"), "2");
  // With 20 rows to a page, one lead is left over for page 2. It is Lead 1, so page 1 held Leads 2
  // to 21.
  EXPECT_TRUE(app.tester.exists(byText("Lead 1")));
  EXPECT_FALSE(app.tester.exists(byText("Lead 21")));
  EXPECT_FALSE(app.tester.isEnabled(byTooltip("Next page")));
  EXPECT_TRUE(app.tester.isEnabled(byTooltip("Previous page")));
  // A filter starts again from the first page.
  app.tester.tap(byText("Prospects"));
  app.waitFor("Page 1");
  EXPECT_EQ(app.lastParam("page"), "1");
  EXPECT_EQ(app.lastParam("lifecycle"), "prospect");
}

TEST(Contacts, FiltersSendOnlyWhatIsSet) {
  ContactsApp app;
  // The team and tag chips are built from this data, so it is set before the page opens.
  app.backend->members = {{{"employee_user_id", 7}, {"employee", {{"full_name", "Grace"}}}}};
  app.backend->tags = {{{"id", 1}, {"name", "layers"}}};
  app.go("/crm/contacts");
  app.waitFor("Grace");
  // Submitting a blank search still reloads the list, but the request carries no search parameter.
  app.tester.enterText(engine::byFieldLabel("Search name, phone, email…"), "   ");
  app.tester.submit(engine::byFieldLabel("Search name, phone, email…"));
  app.waitForRequests("GET", "/crm/contacts", 2);
  EXPECT_EQ(app.lastParam("search"), std::nullopt);
  EXPECT_EQ(app.lastParam("follow_ups_due"), std::nullopt);

  // Two loads are done by now: the opening and the blank search. Each chip adds one, giving 3, 4
  // and 5, and waiting for each keeps the taps from overlapping.
  std::size_t loads = 2;
  for (const char* chip : {"Follow-ups due", "Grace", "layers"}) {
    app.tester.tap(byText(chip));
    app.waitForRequests("GET", "/crm/contacts", ++loads);
  }
  // The filters add up: the latest request carries all three, although the chips were tapped one
  // by one.
  EXPECT_EQ(app.lastParam("follow_ups_due"), "true");
  EXPECT_EQ(app.lastParam("assigned_to"), "7");
  EXPECT_EQ(app.lastParam("tag"), "layers");
  // A selected chip tapped again lets its filter go.
  app.tester.tap(byText("Grace"));
  app.waitForRequests("GET", "/crm/contacts", 6);
  EXPECT_EQ(app.lastParam("assigned_to"), std::nullopt);

  // The export carries the tag filter and nothing else.
  app.tester.tap(byTooltip("Export leads CSV"));
  app.waitForContaining("Saved crm-leads.csv");
  const auto exported = app.sent("GET", "/crm/leads/export");
  ASSERT_EQ(exported.size(), 1u);
  // The follow-ups filter is still on at this point, yet the export leaves it out.
  EXPECT_EQ(exported[0].queryParams, (std::vector<std::pair<std::string, std::string>>{{"tag", "layers"}}));
}

TEST(Contacts, RowsShowThePhoneAndTheFollowUpDay) {
  // Follow-up days are shown in local time, so the zone is fixed: 08:00Z is 10:00 in Blantyre, on
  // the same day.
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  ContactsApp app;
  app.backend->addLead({{"name", "Ama"}, {"contact_phone", "0999 123"}, {"next_follow_up_at", "2026-12-20T08:00:00Z"}});
  // "soon" cannot be read as a date, so this row is expected to show the phone alone, without a
  // separator.
  app.backend->addLead({{"name", "Kofi"}, {"contact_phone", "0777"}, {"next_follow_up_at", "soon"}});
  app.backend->addLead({{"name", "Esi"}, {"next_follow_up_at", "2026-12-21T08:00:00Z"}});
  app.backend->addClient({{"name", "Mercy"}});
  app.go("/crm/contacts");
  app.waitFor("Mercy");
  EXPECT_TRUE(app.tester.exists(byText("0999 123 · Follow-up Dec 20")));
  EXPECT_TRUE(app.tester.exists(byText("0777")));
  EXPECT_TRUE(app.tester.exists(byText("Follow-up Dec 21")));
  EXPECT_EQ(app.tester.count(byText("Client")), 1);
}

// The kind of row decides the page: a lead opens under /crm/leads, a client under
// /booking/clients.
TEST(Contacts, RowsOpenTheLeadOrTheClient) {
  ContactsApp app;
  app.seedMixed();
  app.go("/crm/contacts");
  app.waitFor("Mercy");
  app.tester.tap(byText("Ama"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/crm/leads/1");
  app.tester.back();
  app.settle();
  app.tester.tap(byText("Mercy"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/booking/clients/50");
  // The list is not asked again when the user comes back.
  app.tester.back();
  app.settle();
  EXPECT_EQ(app.requestsTo("GET", "/crm/contacts"), 1u);
}

TEST(Contacts, BulkModeSelectsLeadsOnly) {
  ContactsApp app;
  app.seedMixed();
  app.openBulk();
  // One checkbox for each of the two leads; the client row has none, and tapping it still opens
  // the client.
  EXPECT_EQ(app.tester.count(byKind(PrimitiveKind::Checkbox)), 2);
  EXPECT_FALSE(app.tester.exists(byTooltip("Export leads CSV")));
  app.tester.tap(byText("Mercy"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/booking/clients/50");
  app.tester.back();
  app.settle();

  // Bulk mode has outlasted the visit to the client page, so this tap selects the lead and does
  // not open it.
  app.tester.tap(byText("Ama"));
  app.waitFor("1 selected");
  // Leaving bulk mode must clear the selection, not just hide it, or the lead would be ticked
  // again on the next entry.
  app.tester.tap(byTooltip("Exit bulk mode"));
  app.settle();
  app.tester.tap(byTooltip("Bulk select prospects"));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("1 selected")));
  EXPECT_EQ(app.tester.isChecked(byKind(PrimitiveKind::Checkbox).first()), false);
}

TEST(Contacts, BulkDeleteAsksAboutProspectsAndReloadsThePage) {
  ContactsApp app;
  app.seedMixed();
  app.openBulk();
  app.tester.tap(byText("Ama"));
  app.tester.tap(byText("Kofi"));
  app.waitFor("2 selected");
  app.tester.tap(byText("Delete"));
  app.waitFor("Remove 2 prospect(s)?");
  EXPECT_TRUE(app.tester.exists(byText("Delete selected leads?")));
  // The bar and the dialog both have a "Delete"; last() takes the dialog's, which confirms.
  app.tester.tap(byText("Delete").last());
  app.waitForRequests("POST", "/crm/leads/bulk");
  // The row goes away only after the page has dealt with the answer, so having seen the POST is
  // not enough.
  app.waitUntil([&] { return !app.tester.exists(byText("Ama")); });
  EXPECT_EQ(app.sent("POST", "/crm/leads/bulk").back().json(), (json{{"ids", {1, 2}}, {"delete", true}}));
  EXPECT_TRUE(app.tester.exists(byText("Mercy")));
  // The button for entering bulk mode is back, so the delete has also ended that mode.
  EXPECT_TRUE(app.tester.exists(byTooltip("Bulk select prospects")));
}

TEST(Contacts, TwoQuickTapsOnAssignSendOnePost) {
  ContactsApp app;
  app.backend->members = {{{"employee_user_id", 7}, {"employee", {{"full_name", "Grace"}}}}};
  app.seedMixed();
  // The answer is held back for a second, which leaves the POST under way while the second tap is
  // made.
  app.server.on("POST", "/api/v1/crm/leads/bulk", [](const RecordedRequest&) {
    return Reply::json({{"updated", 1}}).after(std::chrono::milliseconds(1000));
  });
  app.openBulk();
  app.waitFor("Grace");  // "Assign" comes with the team
  app.tester.tap(byText("Ama"));
  app.waitFor("1 selected");
  app.tester.tap(byText("Assign"));
  app.waitFor("Assign to");
  app.tester.tap(byText("Assign").last());
  // A single pump sends the request without waiting for its delayed answer.
  app.tester.pump();
  // The bar stays busy until the answer: a second tap opens nothing.
  app.tester.tap(byText("Assign"));
  app.tester.pump();
  EXPECT_FALSE(app.tester.exists(byText("Assign to")));
  app.waitFor("Assigned 1 leads");
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/bulk"), 1u);
  // No team member was picked in the dialog, so the assignee is sent as an explicit null and not
  // left out.
  EXPECT_EQ(app.sent("POST", "/crm/leads/bulk").back().json(), (json{{"ids", {1}}, {"assigned_to_user_id", nullptr}}));
}

TEST(Contacts, TheStageMenuListsOpenStagesOnceTheyHaveLoaded) {
  ContactsApp app;
  app.seedMixed();
  auto backend = app.backend;
  // Renames the stage of the quoted lead, so the new label on its badge shows that the page has
  // received the pipeline.
  backend->stages[3]["label"] = "Quote sent";
  // Answers after 1.5 seconds, so the menu can first be opened while the stages are still missing.
  app.server.on("GET", "/api/v1/crm/pipeline-stages", [backend](const RecordedRequest&) {
    return Reply::json(backend->stages).after(std::chrono::milliseconds(1500));
  });
  app.openBulk();
  app.tester.tap(byText("Kofi"));
  app.waitFor("1 selected");
  app.tester.tap(byText("Change stage"));
  app.tester.pump();
  // Before the stages arrive the menu has no entries; it does not fall back to a built-in list.
  EXPECT_EQ(app.tester.count(byKind(PrimitiveKind::MenuItem)), 0);
  app.tester.back();
  app.tester.tap(byTooltip("Exit bulk mode"));
  // Ama's badge takes the farmer's label once the pipeline is in.
  app.waitFor("Quote sent");

  app.tester.tap(byTooltip("Bulk select prospects"));
  app.settle();
  app.tester.tap(byText("Kofi"));
  app.waitFor("1 selected");
  app.tester.tap(byText("Change stage"));
  app.waitFor("Interested");
  // Five stages are open and get an entry; a closed one such as "Won" is not offered.
  EXPECT_EQ(app.tester.count(byKind(PrimitiveKind::MenuItem)), 5);
  EXPECT_FALSE(app.tester.exists(byText("Won")));
  app.tester.tap(byText("Interested").last());
  app.waitFor("Updated 1 leads");
  // The menu shows the label "Interested", but the request carries the stage's key and the one
  // selected id.
  EXPECT_EQ(app.sent("POST", "/crm/leads/bulk").back().json(), (json{{"ids", {2}}, {"stage", "interested"}}));
}

TEST(Contacts, ALateAnswerForEarlierFiltersIsDropped) {
  ContactsApp app;
  app.seedMixed();
  app.go("/crm/contacts");
  app.waitFor("Mercy");
  // Set after the first load, so it answers just the two filter taps. The prospects reply takes
  // 400 ms and the clients reply has no delay, so the earlier request is answered last.
  app.server.on("GET", "/api/v1/crm/contacts", [](const RecordedRequest& r) {
    if (r.queryParam("lifecycle") == "prospect")
      return Reply::json({{"items", {{{"type", "lead"}, {"id", 1}, {"name", "Slow prospect"}}}}, {"total", 1}})
          .after(std::chrono::milliseconds(400));
    return Reply::json({{"items", {{{"type", "client"}, {"id", 50}, {"name", "Quick client"}}}}, {"total", 1}});
  });
  app.tester.tap(byText("Prospects"));
  app.tester.tap(byText("Clients"));
  app.waitFor("Quick client");
  // 600 ms is longer than the 400 ms delay, so the late answer has arrived before the checks.
  // Without this wait they would prove nothing.
  app.tester.pump(std::chrono::milliseconds(600));
  app.settle();
  // The first load plus one for each tap: both filter requests did go out, so the slow one is
  // dropped when its answer comes in.
  EXPECT_EQ(app.requestsTo("GET", "/crm/contacts"), 3u);
  EXPECT_TRUE(app.tester.exists(byText("Quick client")));
  EXPECT_FALSE(app.tester.exists(byText("Slow prospect")));
  EXPECT_TRUE(app.tester.isSelected(byText("Clients")));
}

TEST(Contacts, AFailedLoadOffersARetry) {
  ContactsApp app;
  // One failure is queued before the page opens, so the first load fails and the retry reaches the
  // empty backend.
  app.server.failNext(1, 500);
  app.go("/crm/contacts");
  app.waitFor("Failed to load");
  app.tester.tap(byText("Try Again"));
  app.waitFor("No contacts match");
  app.tester.tap(byText("Add lead"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/crm/leads/new");
}

}  // namespace
}  // namespace hub::crm
