// The detail page's Members tab and its governance: the review before a
// pending change is approved, a member's removal and the collaboration's
// deletion (each irreversible one asked first), and who sees which control.
#include "features/collaboration/presentation/providers/collaboration_governance_actions.h"
#include "features/collaboration/presentation/widgets/members_tab.h"
#include "tests/collaboration/collaboration_page_test_support.h"

namespace hub::collaboration {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using nlohmann::json;
using testing::kViewer;
using testsupport::Reply;

// Drives the Members tab of collaboration 7 against a fake back end: a test sets the back end's
// state, opens the page, taps its controls, then checks the texts shown and the requests sent. The
// fixture starts with kViewer as owner and one accepted member; signInAs changes who acts, and
// heldChange with review brings up the approval dialog. A change made in the back end after the
// page has loaded shows once the page is refreshed or opened again. One test awaits the request
// functions directly, and another shows the tab alone from props of its own.
constexpr std::int64_t kMember = 2;

json member(std::int64_t user, const std::string& name, const std::string& status = "accepted") {
  return {{"user_id", user}, {"full_name", name}, {"status", status}, {"role", "member"}};
}

struct GovernancePageTest : testing::CollaborationPageTest {
  void SetUp() override { backend->add(7, "Egg pool", kViewer, {member(kMember, "Chikondi")}); }
  // Another member signs in.
  void signInAs(std::int64_t user, const std::string& name) {
    // The app and the back end each hold an acting user. With one changed alone, the page would
    // show one person's controls while the back end went on with another.
    app.signIn(UserModel{.id = user, .fullName = name, .role = "farmer"});
    backend->actingUser = user;
  }
  // A change of a contribution Ama asked for, its detail written as `detail`.
  void heldChange(std::string detail, std::int64_t requester = kMember) {
    // The entry feeds the row on the tab, the detail feeds the dialog. The detail stays raw text
    // because nlohmann's json sorts object keys and would lose the order that the first test
    // checks.
    backend->holdChange(7,
                        {{"id", 31},
                         {"action", "update"},
                         {"record_type", "contribution"},
                         {"record_id", 5},
                         {"requested_by_name", "Ama"},
                         {"requested_by_user_id", requester}},
                        std::move(detail));
  }
  // Waits for loading to end before the tap and leaves the dialog open for the caller. The tap
  // goes by the text "Approve", so the page should offer one such button at that moment.
  void review() {
    loaded();
    app.tester.tap(byText("Approve"));
    app.settle();
  }
  double top(const std::string& text) { return app.tester.rectOf(inDialog(byText(text)).first()).y; }
};

TEST_F(GovernancePageTest, TheReviewShowsTheChangeInTheOrderItCameAndApprovesOnConfirm) {
  // The keys run notes, value_amount, contribution_type, which is not alphabetical: a parse that
  // sorts keys would put contribution_type first and fail the position checks below.
  heldChange(R"({"current_record":{"notes":"first","value_amount":1500,"contribution_type":"feed"},)"
             R"("proposed_changes":{"notes":"second","value_amount":1800,"contribution_type":"feed"},)"
             R"("record_type":"contribution","action":"update","requested_by_name":"Ama"})");
  open(7);
  EXPECT_TRUE(shows("Pending changes"));
  EXPECT_TRUE(shows("Update contribution #5"));
  review();
  EXPECT_TRUE(dialogShows("Review change before approving"));
  EXPECT_TRUE(dialogShows("Update contribution — requested by Ama"));
  EXPECT_TRUE(dialogShows("1500"));
  EXPECT_TRUE(dialogShows("1800"));
  EXPECT_LT(top("notes"), top("value_amount"));
  EXPECT_LT(top("value_amount"), top("contribution_type"));

  app.tester.tap(inDialog(byText("Cancel")));
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/pending-changes/31/approve"), 0u);
  review();
  app.tester.tapTwice(inDialog(byText("Confirm Approve")));
  app.waitFor("Change approved and applied");
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/pending-changes/31/approve"), 1u);
  loaded();
  EXPECT_FALSE(shows("Pending changes"));
}

TEST_F(GovernancePageTest, TheReviewReadsEveryShapeOfDetail) {
  // A deletion is told by the action "delete" or by "_action":"delete" among the proposed changes,
  // and "_action" itself is not listed as a field. A proposed null reads as a dash, 1500.0 keeps
  // its decimal, and empty or absent records give the placeholder lines. A missing type or
  // requester leaves a gap in the title.
  const struct {
    const char* detail;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  } cases[] = {
      {R"({"action":"update","record_type":"sale","proposed_changes":{"_action":"delete"}})",
       {"This record will be deleted.", "(No current record)"},
       {"_action", "(No changes)"}},
      {R"({"action":"update","record_type":"sale","proposed_changes":{"_action":"x","value_amount":null},)"
       R"("current_record":{"value_amount":1500.0}})",
       {"value_amount", "—", "1500.0"},
       {"_action", "This record will be deleted."}},
      {R"({"action":"delete","record_type":"sale","current_record":{"total_revenue":20}})",
       {"This record will be deleted.", "total_revenue"},
       {"(No current record)"}},
      {R"({"current_record":{},"proposed_changes":{},"record_type":"sale","requested_by_name":"Ama"})",
       {"(No current record)", "(No changes)", " sale — requested by Ama"},
       {}},
      {R"({"action":"update","record_type":"sale"})", {"Update sale — requested by "}, {}},
      {"[]", {"(No current record)", "(No changes)", "  — requested by "}, {}},
  };
  open(7);
  for (const auto& c : cases) {
    // heldChange reuses id 31, so the previous case's entry is cleared first, which leaves review
    // one Approve button to tap.
    backend->lists[7].erase("/pending-changes");
    heldChange(c.detail);
    app.tester.tap(engine::byTooltip("Refresh"));
    review();
    for (const auto& text : c.shown) EXPECT_TRUE(dialogShows(text)) << c.detail << ": " << text;
    for (const auto& text : c.hidden) EXPECT_FALSE(dialogShows(text)) << c.detail << ": " << text;
    app.tester.tap(inDialog(byText("Cancel")));
    app.settle();
  }
  // An answer that is no object can still be approved.
  review();
  // Approves the table's last case, "[]", still pending because its dialog was cancelled. A case
  // added after it would alter what is tested here.
  confirm("Confirm Approve");
  app.waitFor("Change approved and applied");
}

TEST_F(GovernancePageTest, AFailedDetailOpensNoDialog) {
  heldChange("{}");
  // The detail is fetched ahead of the dialog, so its failure ends the review with a message, and
  // nothing can be approved unseen.
  backend->failures["/collaborations/7/pending-changes/31/detail"] = 500;
  open(7);
  review();
  app.waitFor("Error: Refused by the test");
  EXPECT_FALSE(dialogOpen());
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/pending-changes/31/approve"), 0u);
}

TEST_F(GovernancePageTest, ARemovalIsAskedFirstAndSaysWhatBecameOfIt) {
  open(7);
  app.tester.tap(byText("Remove"));
  app.settle();
  EXPECT_TRUE(dialogShows("Remove Chikondi from this collaboration?"));
  app.tester.tap(inDialog(byText("Cancel")));
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/request-member-removal"), 0u);

  // From here the back end holds a removal as a request instead of carrying it out, which gives
  // the tab a pending removal to show and approve.
  backend->holdRemovals = true;
  app.tester.tap(byText("Remove"));
  app.settle();
  confirm("Remove");
  app.waitFor("Removal request sent. Waiting for approval.");
  // The extra parentheses keep the macro from splitting the braced value at its comma.
  EXPECT_EQ(app.sent("POST", "/collaborations/7/request-member-removal").back().json(),
            (json{{"member_user_id", kMember}}));
  loaded();
  EXPECT_TRUE(shows("Pending removals"));
  EXPECT_TRUE(shows("Remove Chikondi"));
  EXPECT_TRUE(shows("Requested by Owner 1"));

  // Two quick taps answer once.
  app.tester.tapTwice(byText("Approve"));
  app.waitFor("Removal approved");
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/removal-requests/100/approve"), 1u);
  loaded();
  EXPECT_FALSE(shows("Chikondi"));
}

TEST_F(GovernancePageTest, TheRequestsAnswersReadAsTheirStatus) {
  const std::string path = "POST /collaborations/7/request-member-removal";
  // Among the successful answers, "removed" alone says that the member is gone; "pending", an
  // object without a status and an empty 204 read as waiting. A body that is not JSON is an error,
  // and then the collaboration is not loaded again.
  const struct {
    std::function<Reply()> answer;
    const char* message;
    bool reloads;
  } cases[] = {
      {[] {
         return Reply::json({{"status", "removed"}});
       },
       "Member removed.", true},
      {[] {
         return Reply::json({{"status", "pending"}});
       },
       "Removal request sent. Waiting for approval.", true},
      {[] { return Reply::json(json::object()); }, "Removal request sent. Waiting for approval.", true},
      {[] { return Reply::withStatus(204); }, "Removal request sent. Waiting for approval.", true},
      {[] { return Reply::text("ok"); }, "Error: ", false},
  };
  open(7);
  for (const auto& c : cases) {
    backend->answers[path] = c.answer;
    // A reload shows as a higher count than before the request; a fixed number would depend on the
    // loads of earlier cases.
    const auto loadsBefore = app.requestsTo("GET", "/collaborations/7");
    const RecordOutcome outcome = await(requestMemberRemoval(detail(7), kMember));
    EXPECT_EQ(outcome.message.rfind(c.message, 0), 0u) << outcome.message;
    loaded();
    EXPECT_EQ(app.requestsTo("GET", "/collaborations/7") > loadsBefore, c.reloads) << c.message;
  }
  // Drops the canned answer so that the back end's own rules reply again. Deletions are not held
  // in this test, so the owner's request cancels at once.
  backend->answers.clear();
  EXPECT_EQ(await(requestDeletion(detail(7))).message, "Collaboration cancelled.");
  signInAs(kMember, "Chikondi");
  EXPECT_EQ(await(requestDeletion(detail(7))).message, "Error: Only the owner can do this");
  EXPECT_EQ(await(requestMemberRemoval(detail(7), kViewer)).message, "Error: Only the owner can do this");
}

TEST_F(GovernancePageTest, ADeletionWaitsForAnotherMemberWhoApprovesIt) {
  backend->holdDeletions = true;
  open(7);
  app.tester.tap(byText("Request delete collaboration"));
  app.settle();
  EXPECT_TRUE(dialogShows(
      "Request deletion of this collaboration? If no other member needs to approve, it is cancelled at once."));
  app.tester.tap(inDialog(byText("Cancel")));
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/request-deletion"), 0u);
  app.tester.tap(byText("Request delete collaboration"));
  app.settle();
  confirm("Request delete");
  app.waitFor("Deletion request sent. Waiting for approval.");
  loaded();
  // The requester sees the box without answers, and no second request.
  EXPECT_TRUE(shows("Deletion requested by Owner 1"));
  // The owner made this request, so the answer is left to another member.
  EXPECT_FALSE(shows("Approve"));
  EXPECT_FALSE(shows("Request delete collaboration"));

  signInAs(kMember, "Chikondi");
  open(7);
  EXPECT_TRUE(shows("Deletion requested by Owner 1"));
  EXPECT_TRUE(shows("Reject"));
  app.tester.tap(byText("Approve"));
  app.settle();
  EXPECT_TRUE(dialogShows("Approve the deletion? The collaboration will be cancelled."));
  app.tester.tap(inDialog(byText("Cancel")));
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/7/deletion-requests/100/approve"), 0u);
  app.tester.tap(byText("Approve"));
  app.settle();
  // confirm searches inside the dialog, which matters here because the page's own button is named
  // "Approve" too.
  confirm("Approve");
  app.waitFor("Deletion approved. Collaboration cancelled.");
  loaded();
  app.waitFor("Cancelled");
  EXPECT_FALSE(shows("Deletion requested by Owner 1"));
}

TEST_F(GovernancePageTest, WhoSeesWhichControl) {
  // Sets up awkward members: a capitalised status, an open invitation, an entry without user_id,
  // and one with a blank name and neither role nor status. That last one accounts for "Member • "
  // and "?" below.
  backend->add(7, "Egg pool", kViewer,
               {member(kMember, "Chikondi"),
                member(3, "Capital", "Accepted"),
                member(4, "Invitee", "invited"),
                {{"full_name", "Nobody"}, {"status", "accepted"}},
                {{"user_id", 5}, {"full_name", "  "}}});
  // Neither entry names a requester, hence "Requested by Owner". The empty one also lacks a member
  // name, giving "Remove Member", and without an id it gets no Approve.
  backend->lists[7]["/pending-removals"] = json::array({{{"id", 61}, {"member_name", "Capital"}}, json::object()});
  backend->lists[7]["/pending-deletion"] = {{"id", 71}, {"requested_by_user_id", kMember}};
  // Change 31 is the owner's own request, so the owner gets no Approve for it; change 32 names no
  // requester and can be approved.
  heldChange("{}", kViewer);
  backend->holdChange(7, {{"id", 32}, {"action", "delete"}, {"record_type", "sale"}, {"record_id", 9}}, "{}");
  open(7);
  // The owner's view.
  EXPECT_TRUE(app.tester.exists(byFieldLabel("Status")));
  EXPECT_TRUE(app.tester.exists(byFieldLabel("Distribution")));
  EXPECT_TRUE(shows("Invite"));
  EXPECT_EQ(app.tester.count(byText("Remove")), 1);     // only Chikondi: exactly "accepted", a user, not the owner
  EXPECT_FALSE(shows("Request delete collaboration"));  // a deletion is pending
  EXPECT_TRUE(shows("Deletion requested by a member"));
  EXPECT_TRUE(shows("Remove Member"));
  EXPECT_TRUE(shows("Requested by Owner"));
  EXPECT_TRUE(shows("Delete sale #9"));
  EXPECT_EQ(app.tester.count(byText("Approve")), 3);  // the deletion, one removal with an id, the sale's change
  EXPECT_TRUE(shows("Member • "));
  EXPECT_TRUE(shows("?"));
  EXPECT_TRUE(shows("Member • Accepted"));

  // A member who does not own it.
  signInAs(kMember, "Chikondi");
  // Approve is counted three times again, but by another sum: the removal with an id and both
  // changes, while the deletion, now this member's own request, drops out.
  open(7);
  for (const char* hidden : {"Invite", "Remove", "Request delete collaboration", "Set manual percentages"})
    EXPECT_FALSE(shows(hidden)) << hidden;
  EXPECT_FALSE(app.tester.exists(byFieldLabel("Status")));
  EXPECT_TRUE(shows("Pending removals"));
  EXPECT_TRUE(shows("Pending changes"));
  EXPECT_TRUE(shows("Deletion requested by a member"));
  // The deletion is theirs; both changes were not, but one was the owner's.
  EXPECT_EQ(app.tester.count(byText("Approve")), 3);
}

// The owner's "Set manual percentages" opens the manual distribution.
TEST_F(GovernancePageTest, SetManualPercentagesOpensTheManualDistribution) {
  backend->collaborations[7]["distribution_mode"] = "manual";
  open(7);
  app.tester.tap(byText("Set manual percentages"));
  app.waitFor("Manual distribution (%)");
  EXPECT_TRUE(dialogOpen());
}

TEST_F(GovernancePageTest, TheSummaryShowsValuesAsReceived) {
  // Status and mode are matched without regard to case: "CANCELLED" withholds the deletion
  // request, and "Manual" offers the percentages. The chip raises the first letter and keeps the
  // rest as sent, so "archived" becomes "Archived".
  const struct {
    const char* status;
    const char* mode;
    const char* chip;
    bool requestOffered;
    bool manualOffered;
  } cases[] = {{"CANCELLED", "manual", "CANCELLED", false, true},
               {"archived", "Manual", "Archived", true, true},
               {"active", "equal", "Active", true, false},
               {"completed", "proportional", "Completed", true, false}};
  for (const auto& c : cases) {
    backend->collaborations[7]["status"] = c.status;
    backend->collaborations[7]["distribution_mode"] = c.mode;
    open(7);
    EXPECT_TRUE(shows(c.chip)) << c.status;
    EXPECT_EQ(shows("Request delete collaboration"), c.requestOffered) << c.status;
    EXPECT_EQ(shows("Set manual percentages"), c.manualOffered) << c.mode;
    EXPECT_TRUE(app.tester.exists(byTextContaining("Distribution: "))) << c.mode;
  }
  // The page of the last case, completed and proportional, is still open here.
  EXPECT_TRUE(shows("Distribution: Proportional"));
  EXPECT_FALSE(shows("Pending removals"));
  EXPECT_FALSE(shows("Pending changes"));

  // A status outside the entries changes nothing when it is chosen again.
  backend->collaborations[7]["status"] = "archived";
  open(7);
  app.tester.select(byFieldLabel("Status"), "Archived");
  app.settle();
  EXPECT_EQ(app.requestsTo("PATCH", "/collaborations/7"), 0u);
  // A newly chosen status is sent by itself, so the request does not touch the distribution mode.
  app.tester.select(byFieldLabel("Status"), "Completed");
  app.waitFor("Settings updated");
  EXPECT_EQ(app.sent("PATCH", "/collaborations/7").back().json(), (json{{"status", "completed"}}));
}

TEST_F(GovernancePageTest, WithoutAKnownViewerNoChangeOrDeletionCanBeApproved) {
  // The props name no viewer. With nobody to compare with the requester, the tab cannot tell
  // whether a request is the viewer's own, so it offers no answer.
  MembersTabProps props;
  props.governance.pendingChanges = {{.id = 31, .action = "update", .recordType = "sale", .recordId = "9"}};
  props.governance.pendingDeletion = DeletionRequest{.id = 71, .requestedByUserId = kMember};
  // The callbacks are set so that their absence cannot be the reason for the missing buttons; one
  // empty coroutine serves the three.
  props.approvePendingChange = props.approveDeletion =
      props.rejectDeletion = [](std::int64_t) -> engine::Task<void> { co_return; };
  app.show(engine::Scaffold({.body = engine::make<MembersTab>(props)}));
  EXPECT_TRUE(shows("Update sale #9"));
  EXPECT_TRUE(shows("Deletion requested by a member"));
  EXPECT_FALSE(shows("Approve"));
  EXPECT_FALSE(shows("Reject"));
}

}  // namespace
}  // namespace hub::collaboration
