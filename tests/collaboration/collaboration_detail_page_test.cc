// The collaboration detail page: its full and local loads, the invited
// view, invitations and the settings change, against the fake back end and
// a local store of its own.
#include <atomic>
#include <thread>

#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "features/collaboration/data/collaboration_cache.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"
#include "tests/collaboration/collaboration_test_support.h"

namespace hub::collaboration {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::kViewer;

// "/pending-changes" is left out on purpose: the page asks for it only after these ten, and the
// test on request order relies on that split.
const char* const kTenLists[] = {"/contributions",    "/sales",           "/expenses",       "/hatch-records",
                                 "/loss-records",     "/payouts",         "/profit/preview", "/pending-deletion",
                                 "/pending-removals", "/activity-records"};

// Opens the page through the router and reaches behind it to the notifier, the local table and the
// sync service. A test can thus compare what is shown with what the device stored and what the
// server received.
struct CollaborationDetailPageTest : testing::CollaborationTest {
  // Opened from the list, as a user does.
  void open(std::int64_t id) {
    // Going to the list first puts it beneath the detail page, and declining an invitation is
    // expected to lead back there.
    app.go("/collaborations");
    app.settle();
    engine::detach(app.router().pushAny("/collaborations/" + std::to_string(id)));
    loaded();
  }
  void loaded() {
    // Waits only for the loading text to go. It says nothing about success, so tests of failed
    // loads use it as well.
    app.waitUntil([&] { return !shows("Loading collaboration…"); });
  }
  CollaborationDetailNotifier& detail(std::int64_t id) {
    return app.container().notifier(collaborationDetailProvider(id));
  }
  std::string settings(std::optional<std::string> status) {
    // Runs the change directly on the notifier and gives back its message, then waits out a reload
    // it may have started.
    auto outcome = await(detail(7).updateSettings(std::move(status), std::nullopt));
    loaded();
    return outcome.message;
  }
  json row(std::int64_t serverId) {
    // The row must exist, as at(0) throws on an empty result. Tests that expect no row query the
    // table themselves.
    return app.sql("SELECT name, status, sync_status FROM collaborations WHERE server_id = ?", {serverId}).at(0);
  }
  void pushNow() {
    // A full sync that the test waits for, so changes waiting on the device are sent before the
    // next check.
    await(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
    loaded();
  }
};

TEST_F(CollaborationDetailPageTest, AnInviteeSeesTheInvitationAndAnswersIt) {
  // Owned by 2, so the viewer's only tie to the collaboration is the invitation. The detail route
  // then answers 403, and the page has to get the name and member id from "/invite-info".
  backend->add(7, "Egg pool", 2);
  const auto member = backend->invite(7);
  const std::string answer = "/collaborations/members/" + std::to_string(member);
  open(7);
  EXPECT_TRUE(shows("You've been invited to this collaboration. Accept to see details and participate."));
  EXPECT_TRUE(shows("Egg pool"));
  EXPECT_FALSE(shows("Members"));
  app.tester.tap(byText("Decline"));
  app.waitForRequests("POST", answer + "/decline");
  app.waitUntil([&] { return app.router().location() == "/collaborations"; });
  EXPECT_EQ(app.requestsTo("POST", answer + "/decline"), 1u);
  EXPECT_EQ(app.router().location(), "/collaborations");

  (*backend->member(member))["status"] = "invited";
  // The entry was set back to "invited" just above, so the same membership can be answered a
  // second time, now with Accept.
  open(7);
  app.tester.tap(byText("Accept"));
  app.waitForRequests("POST", answer + "/accept");
  app.waitFor("Members");
  EXPECT_EQ(app.requestsTo("POST", answer + "/accept"), 1u);
  EXPECT_TRUE(shows("Invite accepted"));
  EXPECT_TRUE(shows("Members"));
  // Exactly one, from the load after accepting: while the viewer is only invited, the page gets no
  // further than the refused collaboration.
  EXPECT_EQ(app.requestsTo("GET", "/collaborations/7/pending-changes"), 1u);
}

// The fake server compares the status exactly and serves this viewer the whole collaboration. The
// page still recognises the invitation, so band and members appear together, with a different text
// from the one shown after a 403.
TEST_F(CollaborationDetailPageTest, AnInvitedEntryInCapitalsShowsTheBand) {
  backend->add(7, "Egg pool", 2, {{{"user_id", kViewer}, {"status", "INVITED"}}});
  open(7);
  EXPECT_TRUE(shows("You've been invited to this collaboration. Accept to participate and access all features."));
  EXPECT_TRUE(shows("Members"));
  EXPECT_TRUE(shows("Accept"));
}

// The collaboration itself arrives and is copied to the device before one of its lists fails. The
// second case fails without an error status: the page expects an object with "items" and gets a
// bare array.
TEST_F(CollaborationDetailPageTest, AFailedListShowsTheCopyTheLoadKept) {
  const struct {
    const char* name;
    const char* failing;
    json contributions;
  } cases[] = {{"the profit preview fails", "/collaborations/7/profit/preview", {{"items", json::array()}}},
               {"contributions as a bare array", nullptr, json::array()}};
  for (const auto& c : cases) {
    backend->add(7, "Egg pool");  // the viewer owns it
    backend->failures.clear();
    if (c.failing) backend->failures[c.failing] = 500;
    backend->lists[7]["/contributions"] = c.contributions;
    // Removes the copy of the previous case. Otherwise the second case could pass on an old row
    // instead of the one its own load wrote.
    app.sql("DELETE FROM collaborations");
    open(7);
    EXPECT_TRUE(shows("Members")) << c.name;
    EXPECT_TRUE(shows("Egg pool")) << c.name;
    EXPECT_FALSE(shows("Owner 1")) << c.name;  // the copy has no members, so no owner controls
    EXPECT_FALSE(shows("Invite")) << c.name;
    EXPECT_EQ(syncStatusOf(7), "synced") << c.name;
  }
}

TEST_F(CollaborationDetailPageTest, WithoutACopyAFailureShowsTheError) {
  backend->add(7, "Egg pool");
  // Both kinds of failure must end in the error view, since a failed first request leaves no copy
  // to fall back on.
  for (const int failure : {500, 0}) {  // an error answer; no connection
    backend->failures["/collaborations/7"] = failure;
    open(7);
    EXPECT_TRUE(shows("Failed to load collaboration")) << failure;
  }
  backend->failures.clear();
  app.tester.tap(byText("Try Again"));
  loaded();
  EXPECT_TRUE(shows("Invite"));  // the owner's, online
}

// Unlike the ten other lists, this one may fail without spoiling the load: the page shows live
// data and simply leaves the section out.
TEST_F(CollaborationDetailPageTest, AFailingPendingChangesListStillLoads) {
  backend->add(7, "Egg pool");
  backend->failures["/collaborations/7/pending-changes"] = 500;
  open(7);
  EXPECT_TRUE(shows("Members"));
  EXPECT_FALSE(shows("Pending changes"));
  EXPECT_FALSE(shows("Failed to load collaboration"));
}

TEST_F(CollaborationDetailPageTest, TheInviteDialogChecksInPlaceAndSendsOnlyWhatIsGiven) {
  backend->add(7, "Egg pool");
  open(7);
  app.tester.tap(byText("Invite"));
  loaded();
  // The page behind the dialog has an "Invite" button of its own, so the search is limited to the
  // dialog.
  app.tester.tap(descendant(engine::byKind(engine::PrimitiveKind::Dialog), byText("Invite")));
  loaded();
  EXPECT_TRUE(shows("Enter email or phone"));
  EXPECT_TRUE(shows("Invite by email or phone"));
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/invite-by-contact"), 0u);
  app.tester.enterText(byFieldLabel("Phone (optional)"), " 0999 ");
  app.tester.tap(descendant(engine::byKind(engine::PrimitiveKind::Dialog), byText("Invite")));
  app.waitFor("Invite sent");
  const auto sent = app.sent("POST", "/collaborations/7/invite-by-contact");
  ASSERT_EQ(sent.size(), 1u);
  // The whole body is compared: the number has lost its blanks, and the email left empty is not
  // sent as a key at all.
  EXPECT_EQ(sent.front().json(), (json{{"phone", "0999"}}));
  EXPECT_FALSE(shows("Invite by email or phone"));
}

// A refusal and an unreachable server must be kept apart. After a 403 the local row stays "active"
// and "synced"; after a dropped connection it turns "completed" and "modified" and waits for the
// next sync.
TEST_F(CollaborationDetailPageTest, ASettingsChangeGoesOnTheDeviceOnlyWhenTheServerCannotBeReached) {
  backend->add(7, "Egg pool");
  open(7);
  // Limited to PATCH, so that the reloads of the same path still succeed.
  backend->failures["PATCH /collaborations/7"] = 403;
  EXPECT_EQ(settings("completed"), "Error: Refused by the test");
  EXPECT_EQ(row(7)["sync_status"], "synced");
  EXPECT_EQ(row(7)["status"], "active");

  backend->failures["PATCH /collaborations/7"] = 0;
  EXPECT_EQ(settings("completed"), "Saved offline. Will sync when online.");
  EXPECT_EQ(row(7)["sync_status"], "modified");
  EXPECT_EQ(row(7)["status"], "completed");
  EXPECT_TRUE(shows("Changes saved on this device wait to sync"));

  // A full load online keeps the change and says it waits.
  app.tester.tap(byTooltip("Refresh"));
  loaded();
  // The server still says "active" here, so a load that overwrote the waiting row would lose the
  // user's change.
  EXPECT_EQ(row(7)["sync_status"], "modified");
  EXPECT_EQ(row(7)["status"], "completed");
  EXPECT_TRUE(shows("Changes saved on this device wait to sync"));

  backend->failures.clear();
  // The refused and the dropped PATCH are already among the requests, so only the increase shows
  // what the sync sent.
  const auto patchesBefore = app.requestsTo("PATCH", "/collaborations/7");
  pushNow();
  const auto patches = app.sent("PATCH", "/collaborations/7");
  ASSERT_EQ(patches.size(), patchesBefore + 1);
  EXPECT_EQ(patches.back().json().value("status", ""), "completed");
  // The fake server merges the PATCH into its stored collaboration, so this proves that the change
  // arrived and was not just marked as synced.
  EXPECT_EQ(backend->collaborations[7]["status"], "completed");
  EXPECT_EQ(row(7)["sync_status"], "synced");
}

TEST_F(CollaborationDetailPageTest, WithoutACopyAnUnreachableSaveClaimsNothing) {
  backend->add(7, "Egg pool");
  open(7);
  // Deleted after opening, so the page is loaded but the device has no row in which to keep the
  // change.
  app.sql("DELETE FROM collaborations");
  backend->failures["PATCH /collaborations/7"] = 0;
  const std::string message = settings("completed");
  // rfind with position 0 tests for a prefix, leaving the rest of the message open. A claim of
  // "Saved offline" would be untrue here, as the empty table below confirms.
  EXPECT_EQ(message.rfind("Error: ", 0), 0u) << message;
  EXPECT_TRUE(app.sql("SELECT id FROM collaborations").empty());
}

TEST_F(CollaborationDetailPageTest, OnlyTheLoadStartedLastIsShownAndTheTabStays) {
  backend->add(7, "First name");
  open(7);
  app.tester.tap(byText("Profit"));
  loaded();
  // The delay is attached to an answer already worked out, so the slow reply brings "First name"
  // even though the name changes while it waits.
  backend->holds["/collaborations/7"] = std::chrono::milliseconds(2000);
  app.tester.tap(byTooltip("Refresh"));
  // The slow request must have reached the server before the hold is cleared, or it would be
  // answered at once and the two loads would not overlap.
  app.waitForRequests("GET", "/collaborations/7", 2);
  backend->holds.clear();
  backend->collaborations[7]["name"] = "Second name";
  // The loading screen has no Refresh: the second load starts as an action's reload would.
  engine::detach(detail(7).loadAll());
  app.waitFor("Second name");
  // The first answer comes after the second and is dropped.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  // Long enough for the first load to run to its end, were it still heard.
  for (int i = 0; i < 20; ++i) {
    // Twenty rounds of 50 ms add a second in which the late answer could still show up.
    app.settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  loaded();
  EXPECT_TRUE(shows("Second name"));
  EXPECT_FALSE(shows("First name"));
  EXPECT_TRUE(app.tester.isSelected(byText("Profit").first()));  // the tab, over the card's title
  EXPECT_TRUE(shows("No payouts recorded"));
}

// With the gates shut no list can finish, so a count of ten is only reached if the page asks for
// them without waiting for one another. Asked one by one, they would stop at the first.
TEST_F(CollaborationDetailPageTest, TheTenListsGoTogetherAfterTheCollaboration) {
  backend->add(7, "Egg pool");
  std::atomic<bool> released = false;
  for (const char* suffix : kTenLists)
    backend->gates[std::string("/collaborations/7") + suffix] = [&] { return released.load(); };
  app.go("/collaborations");
  loaded();
  engine::detach(app.router().pushAny("/collaborations/7"));
  app.waitUntil([&] {
    std::size_t asked = 0;
    for (const char* suffix : kTenLists) asked += app.requestsTo("GET", std::string("/collaborations/7") + suffix);
    return asked == 10;
  });
  // Still zero while the ten are held, which shows that this request waits for them.
  EXPECT_EQ(app.requestsTo("GET", "/collaborations/7/pending-changes"), 0u);
  released = true;
  app.waitFor("Members");
  EXPECT_EQ(app.requestsTo("GET", "/collaborations/7/pending-changes"), 1u);
}

TEST_F(CollaborationDetailPageTest, TheCopyHoldsNamesAsWrittenAndOnlyItsOwnersRows) {
  // The quote would end a string literal if the name were pasted into the SQL text. Reading it
  // back unchanged shows that it was stored as data.
  const std::string name = "x'); DROP TABLE collaborations;--";
  backend->add(7, name);
  open(7);
  EXPECT_EQ(row(7)["name"], name);
  // Another account on the same device sees nothing of it offline.
  localRow("theirs", 8, "Someone else's", "synced", 42);
  // From here the pages can only show what the device holds, so a row of account 42 would appear
  // if the queries did not filter by owner.
  offline();
  app.go("/collaborations");
  loaded();
  EXPECT_TRUE(shows(name));
  EXPECT_FALSE(shows("Someone else's"));
  engine::detach(app.router().pushAny("/collaborations/8"));
  loaded();
  EXPECT_TRUE(shows("Failed to load collaboration"));
}

TEST_F(CollaborationDetailPageTest, CachedRecordsReadAsTheDeviceKeepsThem) {
  // Rows are written straight into the tables, so the test covers only how the cache reads them,
  // without a load that filled them.
  localRow("c-7", 7, "Egg pool", "synced");
  app.sql(
      "INSERT INTO collaboration_contributions (id, collaboration_server_id, contribution_type, value_amount, "
      "sync_status, created_at, updated_at, owner_user_id) VALUES ('k1', 7, 'eggs', 1500.5, 'synced', 1, 1, 1)");
  app.sql(
      "INSERT INTO collaboration_payouts (id, collaboration_server_id, user_id, amount, sync_status, created_at, "
      "updated_at, owner_user_id) VALUES ('p1', 7, 12, 20, 'synced', 1, 1, 1)");
  offline();
  CollaborationCache cache;
  auto copy = await(cache.cached(7));
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->lists.contributions.size(), 1u);
  // The contribution row names nobody and reads as "Member", while the payout has user_id 12 and
  // becomes "Member 12". The amount stored as 1500.5 comes back as text.
  EXPECT_EQ(copy->lists.contributions[0]["member_name"], "Member");
  EXPECT_EQ(copy->lists.contributions[0]["value_amount"], "1500.5");
  ASSERT_EQ(copy->lists.payouts.size(), 1u);
  EXPECT_EQ(copy->lists.payouts[0]["member_name"], "Member 12");
  // Members and owner are not part of the copy, which is why a page shown from it offers no owner
  // controls.
  EXPECT_TRUE(copy->collaboration.members.empty());
  EXPECT_FALSE(copy->collaboration.ownerId);
}

}  // namespace
}  // namespace hub::collaboration
