/*
 * Drives the lead detail page in a simulated app against a fake back end, and compares what the
 * page shows, where the router stands and what requests went out. Most tests build a DetailApp,
 * which seeds lead 7, then change the back end's data and call open(), since the page reads that
 * data as it loads. Taps start asynchronous work, so a settle or a wait has to come between a tap
 * and the check that depends on it. The tests with a local database also look at the stored rows,
 * and those without a link open a lead by its local id.
 */
#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "engine/testing/finder.h"
#include "features/crm/data/crm_lead_local_repository.h"
#include "features/crm/data/crm_service.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/crm/crm_page_app.h"

namespace hub::crm {
namespace {

using engine::byFieldLabel;
using engine::byIcon;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using engine::runUntilComplete;
using nlohmann::json;
using platform::connectivity::LinkKind;
using testing::CrmPageApp;
using testsupport::RecordedRequest;
using testsupport::Reply;

// A farmer's lead 7 ("Ama") open on its detail page.
struct DetailApp : CrmPageApp {
  // The id is overwritten, so a test can choose any field but that one, while the name falls back
  // to "Ama" only when the test gives none. The lead is in the back end before any navigation, so
  // open() has something to load.
  explicit DetailApp(json extra = json::object(), testsupport::AppHarnessOptions options = {}) : CrmPageApp(options) {
    extra["id"] = 7;
    if (!extra.contains("name")) extra["name"] = "Ama";
    backend->addLead(extra);
  }
  // Waiting for the heading means the lead has loaded by the time this returns, so callers can
  // look for buttons and texts at once.
  void open() {
    go("/crm/leads/7");
    waitFor("Timeline");
  }
  // Matches the path of the lead itself. Edits of an activity go to a longer path and are read
  // through sent() instead.
  std::vector<RecordedRequest> puts() const { return sent("PUT", "/crm/leads/7"); }
  // The first settle lets the menu open before its entry is looked up. The label can also stand on
  // the page as the current stage, as when "Lost" is chosen for a lead already lost, so last()
  // takes the later match, the menu's.
  void chooseStage(const std::string& label) {
    tester.tap(byTooltip("Change stage"));
    settle();
    tester.tap(byText(label).last());
    settle();
  }
};

// Converting and merging are offered together, and opening the client replaces them once the lead
// has one.
TEST(LeadDetail, TheClientButtonsFollowTheStageAndTheLink) {
  struct Case {
    json lead;
    bool convert, openClient;
  };
  // A linked client decides first: with farmer_client_id 5 the lead offers "Open client" whether
  // it is lost or quoted. Without one, the stage decides, and "lost" leaves neither button.
  const Case cases[] = {
      {{{"stage", "new"}}, true, false},
      {{{"stage", "lost"}}, false, false},
      {{{"stage", "lost"}, {"farmer_client_id", 5}}, false, true},
      {{{"stage", "quoted"}, {"farmer_client_id", 5}}, false, true},
  };
  for (const auto& c : cases) {
    // Each row gets its own app, so the location reached by one row cannot satisfy the next.
    DetailApp app(c.lead);
    app.open();
    EXPECT_EQ(app.tester.exists(byText("Convert to client")), c.convert) << c.lead;
    EXPECT_EQ(app.tester.exists(byText("Merge into existing client")), c.convert) << c.lead;
    EXPECT_EQ(app.tester.exists(byText("Open client")), c.openClient) << c.lead;
    if (c.openClient) {
      app.tester.tap(byText("Open client"));
      app.settle();
      EXPECT_EQ(app.router().location(), "/booking/clients/5");
    }
  }
}

TEST(LeadDetail, StageChangesAndTheLostReason) {
  DetailApp app;
  app.open();
  // "Lost" cancelled sends nothing; saved blank sends only the stage.
  app.chooseStage("Lost");
  app.waitFor("Reason (optional)");
  app.tester.tap(byText("Cancel"));
  app.settle();
  EXPECT_TRUE(app.puts().empty());
  app.chooseStage("Lost");
  // Three spaces trim to nothing, and the body then has no lost_reason key at all rather than an
  // empty one.
  app.tester.enterText(byFieldLabel("Reason (optional)"), "   ");
  app.tester.tap(byText("Save"));
  app.waitForRequests("PUT", "/crm/leads/7");
  EXPECT_EQ(app.puts().back().json(), (json{{"stage", "lost"}}));
  app.waitFor("Timeline");
  // The reloaded lead is lost and has no client, the second row of the table in the test above.
  EXPECT_FALSE(app.tester.exists(byText("Convert to client")));

  // The stage the lead already has is sent again, and the page reloads.
  const auto loads = app.requestsTo("GET", "/crm/leads/7");
  app.chooseStage("Lost");
  app.tester.enterText(byFieldLabel("Reason (optional)"), " price ");
  app.tester.tap(byText("Save"));
  // The count runs from the start of the app. The blank save already made one PUT, so waiting for
  // one would return at once and back() would still be the old body.
  app.waitForRequests("PUT", "/crm/leads/7", 2);
  EXPECT_EQ(app.puts().back().json(), (json{{"stage", "lost"}, {"lost_reason", "price"}}));
  app.waitFor("Lost reason: price");
  // Compared with the count taken before the save, because the page had already loaded the lead
  // several steps earlier.
  EXPECT_GT(app.requestsTo("GET", "/crm/leads/7"), loads);
}

TEST(LeadDetail, ACustomStageOfTypeLostAsksNoReason) {
  DetailApp app;
  // Replaces the back end's stage list, and must come before open() for the menu to offer
  // "Dropped".
  app.backend->stages = {{{"stage_key", "new"}, {"label", "New"}, {"sort_order", 0}},
                         {{"stage_key", "dropped"},
                          {"label", "Dropped"},
                          {"sort_order", 1},
                          {"is_terminal", true},
                          {"terminal_type", "lost"}}};
  app.open();
  app.chooseStage("Dropped");
  app.waitForRequests("PUT", "/crm/leads/7");
  // The reason dialog hangs on the stage key "lost", not on terminal_type, so this stage is sent
  // straight away without a lost_reason.
  EXPECT_FALSE(app.tester.exists(byText("Reason (optional)")));
  EXPECT_EQ(app.puts().back().json(), (json{{"stage", "dropped"}}));
  // Only the key "lost" hides the conversion.
  app.waitFor("Timeline");
  EXPECT_TRUE(app.tester.exists(byText("Convert to client")));
}

// Covers each way out of the "Client created" dialog, and that the page below has the client when
// the user comes back to it.
TEST(LeadDetail, ConvertingPostsOnceAndThePageShowsTheClient) {
  struct Case {
    std::string choice;  // "" dismisses the dialog
    bool withContact;
    std::string location;
  };
  const Case cases[] = {
      {"", true, "/booking/clients/100"},
      {"View client", true, "/booking/clients/100"},
      {"New booking", true, "/booking/bookings/new?client_id=100"},
      {"Create invoice", true, "/accounting/invoices/new?contact_id=101"},
      {"Create invoice", false, "/accounting/invoices/new"},
  };
  for (const auto& c : cases) {
    DetailApp app;
    // Ids are handed out from 100, so converting makes client 100 and then contact 101, the
    // numbers in the expected locations.
    app.backend->nextId = 100;
    // This answer has no contact id, so the invoice form must open without a contact_id parameter.
    // The handler takes the place of the back end's own, so it has to link the client to the lead
    // itself, or the reload would not find one.
    if (!c.withContact)
      app.server.on("POST", "/api/v1/crm/leads/:id/convert", [s = app.backend](const RecordedRequest&) {
        s->leads[7]["farmer_client_id"] = 100;
        return Reply::json({{"client_id", 100}});
      });
    app.open();
    app.tester.tap(byText("Convert to client"));
    app.waitFor("Convert to client?");
    // Two clicks in one frame, a third press and Escape while the request
    // runs: one request, and the dialog waits for it.
    app.tester.tapTwice(byText("Convert"));
    app.tester.tapWhileBusy(byText("Convert"));
    app.tester.key("Escape");
    // Escape came while the request was running. Had it closed the dialog, the choices that follow
    // a conversion would have been lost.
    EXPECT_TRUE(app.tester.exists(byText("Convert to client?")));
    app.waitFor("Client created");
    EXPECT_EQ(app.requestsTo("POST", "/crm/leads/7/convert"), 1u) << c.location;
    EXPECT_TRUE(app.tester.exists(byText("Converted to client")));
    // Leaving the dialog without a choice still leads to the new client, the same place as "View
    // client".
    if (c.choice.empty())
      app.tester.back();
    else
      app.tester.tap(byText(c.choice));
    app.settle();
    EXPECT_EQ(app.router().location(), c.location);
    // Returns from the opened page to the detail page, which must now show the lead as converted.
    app.router().pop();
    app.waitFor("Open client");
    EXPECT_FALSE(app.tester.exists(byText("Convert to client"))) << c.location;
  }
}

TEST(LeadDetail, EditingAnActivityCanClearItsOutcome) {
  DetailApp app;
  app.backend->leadActivities[7] = {
      {{"id", 40}, {"activity_type", "call"}, {"summary", "Called"}, {"outcome", "interested"}}};
  app.open();
  EXPECT_TRUE(app.tester.exists(byText("CALL")));
  EXPECT_TRUE(app.tester.exists(byText("Outcome: interested")));
  app.tester.longPress(byText("Called"));
  app.settle();
  app.tester.tap(byText("Edit"));
  app.waitFor("Edit activity");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Outcome")), "interested");
  app.tester.enterText(byFieldLabel("Summary"), " Called twice ");
  // A blank outcome is sent as null, so that the stored "interested" is cleared; leaving the key
  // out would not tell the server to remove it. The summary is trimmed.
  app.tester.enterText(byFieldLabel("Outcome"), "  ");
  app.tester.tap(byText("Save"));
  app.waitForRequests("PUT", "/crm/leads/7/activities/40");
  EXPECT_EQ(app.sent("PUT", "/crm/leads/7/activities/40").back().json(),
            (json{{"summary", "Called twice"}, {"outcome", nullptr}}));
  app.waitFor("Called twice");
  EXPECT_FALSE(app.tester.exists(byTextContaining("Outcome:")));

  app.tester.longPress(byText("Called twice"));
  app.settle();
  app.tester.tap(byText("Delete"));
  app.waitFor("Delete activity?");
  // "Delete" was also the label of the menu entry just tapped, so last() picks the dialog's
  // button.
  app.tester.tap(byText("Delete").last());
  app.waitForRequests("DELETE", "/crm/leads/7/activities/40");
  app.waitFor("No activities yet. Log your first call or message.");
}

TEST(LeadDetail, MergeOffersTheFirstTwentyClients) {
  DetailApp app;
  app.open();
  app.tester.tap(byText("Merge into existing client"));
  app.waitFor("No clients to merge into. Create a client first.");
  // The request asks for up to 100 clients although the list offers 20, so the limit of twenty is
  // applied by the page.
  EXPECT_EQ(app.sent("GET", "/farmers/clients").back().query, "page=1&page_size=100");

  // Ids run from 501 to 525 in step with the names, so "Client 3" has id 503. These clients are
  // added after the first attempt, so the second tap must fetch the list again.
  for (int i = 1; i <= 25; ++i) app.backend->addClient({{"id", 500 + i}, {"name", "Client " + std::to_string(i)}});
  app.tester.tap(byText("Merge into existing client"));
  app.waitFor("Merge into client");
  // Both sides of the limit: with 25 clients the twentieth is offered and the twenty-first is not.
  EXPECT_TRUE(app.tester.exists(byText("Client 20")));
  EXPECT_FALSE(app.tester.exists(byText("Client 21")));
  app.tester.tap(byText("Client 3"));
  app.waitForRequests("POST", "/crm/leads/7/merge");
  EXPECT_EQ(app.sent("POST", "/crm/leads/7/merge").back().json(), (json{{"client_id", 503}}));
  app.settle();
  EXPECT_EQ(app.router().location(), "/booking/clients/503");
}

TEST(LeadDetail, TheCardQuotesAndTimelineShowWhatThereIs) {
  // Two empty strings with different results: empty notes get no row, while an empty company name
  // still gets its icon.
  DetailApp app({{"notes", ""}, {"company_name", ""}, {"source", "market"}, {"estimated_value_mwk", 2500}});
  // Only invoice 2 passes both conditions, being for lead 7 and of type "quote". Invoice 1 has no
  // document_type and invoice 3 belongs to lead 8.
  app.backend->invoices = {{{"id", 1}, {"lead_id", 7}, {"invoice_number", "INV-1"}, {"status", "sent"}, {"total", 10}},
                           {{"id", 2},
                            {"lead_id", 7},
                            {"document_type", "quote"},
                            {"invoice_number", "Q-0001"},
                            {"status", "sent"},
                            {"total", 150000}},
                           {{"id", 3}, {"lead_id", 8}, {"document_type", "quote"}, {"invoice_number", "Q-0002"}}};
  // One activity has no occurred_at and the other has one that is no date. Both must be listed,
  // without a time.
  app.backend->leadActivities[7] = {{{"id", 41}, {"summary", "No time"}},
                                    {{"id", 42}, {"summary", "Bad time"}, {"occurred_at", "soon"}}};
  app.open();
  EXPECT_FALSE(app.tester.exists(byIcon("notes")));
  EXPECT_TRUE(app.tester.exists(byIcon("business")));
  EXPECT_TRUE(app.tester.exists(byText("Source: market")));
  EXPECT_TRUE(app.tester.exists(byText("2500 MWK")));
  EXPECT_TRUE(app.tester.exists(byText("Q-0001")));
  EXPECT_TRUE(app.tester.exists(byText("sent · 150000 MWK")));
  EXPECT_FALSE(app.tester.exists(byText("INV-1")));
  EXPECT_FALSE(app.tester.exists(byText("Q-0002")));
  // Neither activity has a type, and a missing type is shown as a note.
  EXPECT_EQ(app.tester.count(byText("NOTE")), 2);
  // A made-up clock time for either activity would show up as an AM or PM mark somewhere on the
  // page.
  for (const auto& text : app.tester.visibleTexts())
    EXPECT_TRUE(text.find(" AM") == std::string::npos && text.find(" PM") == std::string::npos) << text;
  app.tester.tap(byText("Q-0001"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/accounting/invoices/2");
}

TEST(LeadDetail, QuotesAndHistoryFailingLeaveTheirSectionsOut) {
  DetailApp app;
  // A null from_stage marks the start of the history and reads "Started at New". The second step's
  // changed_at cannot be read as a time, yet the step must still be listed.
  app.backend->stageHistory[7] = {
      {{"from_stage", nullptr}, {"to_stage", "new"}, {"changed_at", "2026-12-01T08:00:00Z"}},
      {{"from_stage", "new"}, {"to_stage", "quoted"}, {"changed_at", "x"}}};
  app.open();
  EXPECT_TRUE(app.tester.exists(byText("Started at New")));
  EXPECT_TRUE(app.tester.exists(byText("New → Quoted")));
  // Set after the first load, so it is the refresh that meets the failures, on a page that already
  // showed the history.
  app.server.onJson("GET", "/api/v1/crm/leads/7/stage-history", {{"detail", "down"}}, 500);
  app.server.onJson("GET", "/api/v1/accounting/invoices", {{"detail", "down"}}, 500);
  app.server.onJson("GET", "/api/v1/crm/leads/7/activities", {{"detail", "Activities are down"}}, 500);
  app.tester.pullToRefresh(byText("Timeline"));
  // Three requests fail, but only the activities' error takes over the page; the other two just
  // cost their sections.
  app.waitFor("Activities are down");
  EXPECT_TRUE(app.tester.exists(byText("Try Again")));
  // Only the activities recover here. History and invoices still answer 500, so the page has to
  // come back without them.
  app.server.onJson("GET", "/api/v1/crm/leads/7/activities", json::array());
  app.tester.tap(byText("Try Again"));
  app.waitFor("Timeline");
  EXPECT_FALSE(app.tester.exists(byText("Stage history")));
}

// A convert or delete whose answer is lost may have been done: the page reads
// the lead again whatever the dialog's end.
TEST(LeadDetail, ALostConvertOrDeleteAnswerReloadsTheLead) {
  {
    DetailApp app;
    app.backend->nextId = 100;
    app.open();
    const auto loads = app.requestsTo("GET", "/crm/leads/7");
    // The back end still does the work and only its answer goes missing, so the page cannot tell
    // this from a failed request.
    app.server.loseAnswers("POST", "/api/v1/crm/leads/:id/convert");
    app.tester.tap(byText("Convert to client"));
    app.waitFor("Convert to client?");
    app.tester.tap(byText("Convert"));
    app.waitFor("Open client");  // the server made the client
    EXPECT_GT(app.requestsTo("GET", "/crm/leads/7"), loads);
    EXPECT_FALSE(app.tester.exists(byText("Convert to client")));
  }
  {
    DetailApp app;
    app.open();
    const auto loads = app.requestsTo("GET", "/crm/leads/7");
    app.server.loseAnswers("DELETE", "/api/v1/crm/leads/:id");
    app.tester.tap(byTooltip("Delete lead"));
    app.waitFor("Delete lead?");
    app.tester.tap(byText("Delete"));
    // The lead no longer exists on the server, so there is no loaded page to wait for; a further
    // GET is the sign that the page read it again.
    app.waitUntil([&] { return app.requestsTo("GET", "/crm/leads/7") > loads; });
    EXPECT_FALSE(app.tester.exists(byText("Convert to client")));  // no longer shown as it was
  }
}

TEST(LeadDetail, DeletingLeavesTheLocalStoreAndGoesToTheList) {
  DetailApp app(json::object(), {.localDatabase = true});
  // Puts a copy of the server's lead into the local table, as an earlier sync would have, so that
  // there is a row for the delete to remove.
  runUntilComplete(offline::crmLeadLocalRepository().upsertFromServer(app.backend->leads[7]));
  // Without this check the last expectation would also pass if no row had ever been stored.
  ASSERT_EQ(app.sql("SELECT id FROM crm_leads").size(), 1u);
  app.open();
  app.tester.tap(byTooltip("Delete lead"));
  app.waitFor("Delete lead?");
  app.tester.tap(byText("Delete"));
  app.waitForText("Lead deleted");
  app.settle();
  EXPECT_EQ(app.requestsTo("DELETE", "/crm/leads/7"), 1u);
  EXPECT_EQ(app.router().location(), "/crm/leads");
  EXPECT_TRUE(app.sql("SELECT id FROM crm_leads").empty());
}

// Offline a lead made on this device opens from the local store with the
// activities logged here; what needs the back end says why it failed.
TEST(LeadDetail, OfflineTheLocalLeadAndItsWaitingActivitiesShow) {
  // Sync runs only on request, so the rows made below stay pending for as long as the test looks
  // at them.
  CrmPageApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  // Must come before createLead, so that the lead is kept in the local store and gets a local id
  // instead of a server one.
  app.network().current = LinkKind::none;
  auto crm = app.container().read(crmServiceProvider);
  const auto lead = runUntilComplete(crm->createLead({{"name", "Kofi"}, {"contact_phone", "+265 888"}}));
  runUntilComplete(crm->createLeadActivity(CrmLeadRef::of(lead), {{"summary", "Called"}, {"activity_type", "call"}}));
  runUntilComplete(crm->createLeadActivity(CrmLeadRef::of(lead), {{"summary", "Visited"}}));
  app.go("/crm/leads/local/" + lead["id"].get<std::string>());
  app.waitFor("Visited");
  EXPECT_TRUE(app.tester.exists(byText("Called")));
  EXPECT_TRUE(app.tester.exists(byText("Kofi")));
  EXPECT_EQ(app.tester.count(byText("Pending sync")), 3);  // the lead and its two activities
  EXPECT_FALSE(app.tester.exists(byText("Try Again")));

  app.tester.tap(byText("Convert to client"));
  app.waitFor("Convert to client?");
  app.tester.tap(byText("Convert"));
  // The dialog can be opened offline; the refusal comes on confirming, and the next check shows
  // that no request was tried.
  app.waitForText(std::string("Error: ") + kNotSyncedMessage);
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/" + lead["id"].get<std::string>() + "/convert"), 0u);
}

// Online, a lead whose sync keeps failing has no server id either: the text
// must not blame the connection.
TEST(LeadDetail, AnUnsyncedLeadOnlineIsNotBlamedOnTheConnection) {
  CrmPageApp app({.localDatabase = true, .syncOnlyWhenAsked = true});
  app.network().current = LinkKind::none;
  auto crm = app.container().read(crmServiceProvider);
  const auto lead = runUntilComplete(crm->createLead({{"name", "Kofi"}, {"contact_phone", "+265 888"}}));
  // The link returns but no sync is asked for, which leaves a lead without a server id on a
  // working connection.
  app.network().current = LinkKind::wifi;
  app.go("/crm/leads/local/" + lead["id"].get<std::string>());
  app.waitFor("Kofi");
  app.tester.tap(byText("Convert to client"));
  app.waitFor("Convert to client?");
  app.tester.tap(byText("Convert"));
  app.waitForText("Error: This lead has not reached the server yet; try again once it has synced");
  EXPECT_FALSE(app.tester.exists(engine::byTextContaining("No connection")));
}

// The bad id must be stopped before loading: no timeline appears, and "abc" is not passed on to
// the server as if it were a server id.
TEST(LeadDetail, ALocalIdThatIsNotAUuidIsAnError) {
  CrmPageApp app;
  app.go("/crm/leads/local/abc");
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Timeline")));
  EXPECT_TRUE(app.server.requestsTo("GET", "/api/v1/crm/leads/abc").empty());
}

}  // namespace
}  // namespace hub::crm
