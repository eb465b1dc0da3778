// The collaboration list against the fake back end and a local store of its own.
#include "features/collaboration/presentation/providers/collaboration_list_notifier.h"
#include "tests/collaboration/collaboration_test_support.h"

namespace hub::collaboration {
namespace {

using engine::byText;
using nlohmann::json;
using testing::kViewer;

// Gives the list page collaborations from the back end and from the device's own store, then
// checks the cards, banners and requests that follow. The fixture's open goes to the list and
// waits until it is loaded, so data, failures and offline mode are set before it; a test that
// alters them afterwards reloads the list or taps "Try Again". Device rows come from localRow,
// whose second argument is the id on the server, empty for a row not yet sent.
struct CollaborationListPageTest : testing::CollaborationTest {
  void open() {
    app.go("/collaborations");
    listed();
  }
};

TEST_F(CollaborationListPageTest, TheBannerCountsPendingInvitations) {
  const struct {
    int invitations;
    const char* banner;
  } cases[] = {{1, "You have 1 pending invite. Accept or decline below."},
               {3, "You have 3 pending invites. Accept or decline below."}};
  open();
  for (const auto& c : cases) {
    // Starts each case afresh, so the second one counts its own three invitations and not four.
    // The pools belong to user 2, not to the viewer who is invited.
    backend->collaborations.clear();
    for (int i = 0; i < c.invitations; ++i) {
      backend->add(10 + i, "Pool " + std::to_string(i), 2);
      backend->invite(10 + i);
    }
    engine::detach(app.container().notifier(collaborationListProvider).reload());
    listed();
    EXPECT_TRUE(shows(c.banner)) << c.invitations;
  }
}

TEST_F(CollaborationListPageTest, CardsCountAcceptedMembersAndOfferAnswersOnlyWithAMemberId) {
  backend->add(1, "Egg pool", 2);
  backend->collaborations[1]["members"] = json::array({{{"id", 9}, {"user_id", 2}, {"status", "accepted"}}});
  backend->add(2, "Feed pool", 3);
  // The viewer's row has no "id", which answering an invitation needs, so no Accept appears; the
  // banner still counts it.
  backend->collaborations[2]["members"] =
      json::array({{{"id", 8}, {"user_id", 3}, {"status", "Accepted"}}, {{"user_id", kViewer}, {"status", "invited"}}});
  // An entry without an id must not become a card.
  backend->collaborations[3] = {{"name", "No id"}};
  open();
  EXPECT_TRUE(shows("1 member"));
  EXPECT_TRUE(shows("0 members"));  // "Accepted" is not counted
  EXPECT_TRUE(shows("Feed pool"));
  EXPECT_FALSE(shows("No id"));
  EXPECT_FALSE(shows("Accept"));  // the invitation has no member id
  EXPECT_TRUE(shows("You have 1 pending invite. Accept or decline below."));
}

TEST_F(CollaborationListPageTest, AcceptAnswersAndTheReloadDropsTheButtons) {
  backend->add(1, "Egg pool", 2);
  const auto member = backend->invite(1);
  open();
  app.tester.tap(byText("Accept"));
  app.waitFor("Invite accepted");
  listed();
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/members/" + std::to_string(member) + "/accept"), 1u);
  // One load from open and one after the accepted invitation.
  EXPECT_EQ(app.requestsTo("GET", "/collaborations/"), 2u);
  EXPECT_FALSE(shows("Accept"));
  EXPECT_TRUE(shows("2 members"));
}

TEST_F(CollaborationListPageTest, AResizeSendsNothing) {
  backend->add(1, "Egg pool");
  app.tester.setWindowSize({500, 800});
  open();
  // Taken after open, so the first load is not counted against the resizes.
  const auto before = app.server.requests().size();
  for (double width : {900.0, 1300.0}) {
    app.tester.setWindowSize({width, 800});
    app.settle();
  }
  EXPECT_EQ(app.server.requests().size(), before);
  EXPECT_TRUE(shows("Egg pool"));
}

TEST_F(CollaborationListPageTest, AnErrorAnswerAndAnUnreachableServerAreTold) {
  backend->add(1, "Egg pool");
  localRow("cached-1", 1, "Egg pool (copy)", "synced");
  // A 503 shows the error even though a device copy exists; the copy is used when no answer comes
  // at all, as with the 0 further down.
  backend->failures["/collaborations/"] = 503;
  open();
  EXPECT_TRUE(shows("Failed to load collaborations"));
  backend->failures["/collaborations/"] = 0;  // connection refused
  app.tester.tap(byText("Try Again"));
  listed();
  EXPECT_TRUE(shows("Offline: showing collaborations saved on this device"));
  EXPECT_TRUE(shows("Egg pool (copy)"));
}

TEST_F(CollaborationListPageTest, OfflineTheDeviceRowsShowWithTheirSyncState) {
  // Rows without a server id show their sync state, and a tap on one gives a message and stays on
  // the list. The row with id 5 opens its detail page even offline.
  localRow("new-1", std::nullopt, "Made here", "pending");
  localRow("new-2", std::nullopt, "Refused", "error");
  localRow("cached-1", 5, "Cached pool", "synced");
  offline();
  open();
  EXPECT_EQ(app.requestsTo("GET", "/collaborations/"), 0u);
  EXPECT_TRUE(shows("Offline: showing collaborations saved on this device"));
  EXPECT_TRUE(shows("Syncing…"));
  EXPECT_TRUE(shows("Sync error"));
  EXPECT_TRUE(shows("0 members"));
  for (const char* name : {"Made here", "Refused"}) {
    app.tester.tap(byText(name));
    app.settle();
    EXPECT_TRUE(shows("This collaboration is still syncing.")) << name;
    EXPECT_EQ(app.router().location(), "/collaborations");
  }
  app.tester.tap(byText("Cached pool"));
  app.waitFor("Members");
  EXPECT_EQ(app.router().location(), "/collaborations/5");
  EXPECT_TRUE(shows("Cached pool"));
  EXPECT_TRUE(shows("Members"));
}

TEST_F(CollaborationListPageTest, OnlineTheUnsentOnesComeFirst) {
  backend->add(1, "Server pool");
  // The server cannot return a row it has not received, so the page joins it to the server's list.
  localRow("new-1", std::nullopt, "Made here", "pending");
  open();
  EXPECT_TRUE(shows("Server pool"));
  EXPECT_TRUE(shows("Made here"));
  EXPECT_TRUE(shows("Syncing…"));
  EXPECT_FALSE(shows("Offline: showing collaborations saved on this device"));
}

}  // namespace
}  // namespace hub::collaboration
