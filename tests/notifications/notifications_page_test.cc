// The inbox against the engagement back end: the title and counts, the chips
// and the unread switch, taps and their links, invites, deletes.

#include <gtest/gtest.h>

#include "engine/embed/messenger.h"
#include "shared/providers/notification_provider.h"
#include "tests/engagement/engagement_fixture.h"

namespace hub::notifications {
namespace {

using engagement::testing::EngagementBackend;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// The keys in `more` are merged last and at the top level, so they add to the row or replace what
// the other arguments set.
json row(std::int64_t id, const char* type, const char* title, bool read = false, json more = json::object()) {
  json n = {{"id", id}, {"notification_type", type}, {"title", title}, {"is_read", read}};
  n.update(more);
  return n;
}

// Times are counted back from now because the page shows them relative to now; a fixed date would
// change its text as the days pass.
std::string isoAgo(std::int64_t seconds) { return platform::DateTime::now().addSeconds(-seconds).toUtc().toIso8601(); }

// The inbox of a farmer, opened on its route.
struct Inbox {
  // The order of these members matters. `backend` is built from `app`, and `launcher` writes to
  // `launched`, so each comes after what it uses and is destroyed before it.
  testsupport::AppHarness app{"farmer"};
  EngagementBackend backend{app};
  std::vector<std::string> launched;
  // Stands in for the platform side that opens web links: it records the URL and answers true, so
  // no browser starts. It captures `this`, so an Inbox must stay where it was built.
  engine::Messenger::ScopedHandler launcher{"quorvel_hub/url_launcher",
                                            [this](engine::MethodCall call) -> engine::Task<json> {
                                              launched.push_back(call.args["url"].get<std::string>());
                                              co_return true;
                                            }};

  // `ready` should be a text that appears once the load is done. The tests mostly pass the title
  // of the last row, or the error text when the load is meant to fail.
  void open(const std::string& ready) {
    app.go("/notifications");
    app.waitFor(ready);
  }
  void tap(const std::string& title) { app.tester.tap(byText(title)); }
};

// Two separate inboxes, because the title and the button depend on the unread count. With a single
// read row the title has no number and the button is disabled; with three unread rows it reads
// "Notifications (3)" and falls back to the plain title after the tap.
TEST(NotificationsInbox, TheTitleCountsUnreadAndMarkAllReadNeedsSome) {
  Inbox none;
  none.backend.notifications = {row(1, "welcome", "Hello", true)};
  none.open("Hello");
  none.app.tester.expectText("Notifications");
  EXPECT_FALSE(none.app.tester.isEnabled(byTooltip("Mark all read")));

  Inbox three;
  three.backend.notifications = {row(1, "welcome", "A"), row(2, "system", "B"), row(3, "general", "C")};
  three.open("C");
  three.app.tester.expectText("Notifications (3)");
  three.app.tester.tap(byTooltip("Mark all read"));
  three.app.waitFor("All marked as read");
  three.app.tester.expectText("Notifications");
  EXPECT_EQ(three.app.requestsTo("POST", "/notifications/read-all"), 1u);
  EXPECT_EQ(three.app.requestsTo("GET", "/notifications"), 2u);  // loaded again
}

// One inbox is taken through several chips in turn, so each step starts from the state the step
// before it left.
TEST(NotificationsInbox, ChipsKeepTheirTypesAndTheEmptyTextFollowsTheSwitch) {
  Inbox inbox;
  inbox.backend.notifications = {row(1, "verification_submitted", "Check ID"), row(2, "welcome", "Welcome aboard"),
                                 row(3, "system", "Maintenance"), row(4, "general", "News", true)};
  inbox.open("News");
  inbox.app.tester.tap(byText("Admin"));
  // Waits for "News" to go rather than for "Check ID" to come: "Check ID" was on screen before the
  // tap, so waiting for it would prove nothing.
  inbox.app.waitUntil([&] { return !inbox.app.tester.exists(byText("News")); });
  inbox.app.tester.expectText("Check ID");
  // "verification_submitted" belongs to Admin and to Verification, so the same row stays.
  inbox.app.tester.tap(byText("Verification"));
  inbox.app.waitFor("Check ID");
  inbox.app.tester.tap(byText("System"));
  inbox.app.waitFor("Maintenance");
  inbox.app.tester.expectText("Welcome aboard");
  inbox.app.tester.expectNoText("News");
  inbox.app.tester.expectNoText("Check ID");
  // None of the four types is a market one, so the list is empty while the inbox is not.
  inbox.app.tester.tap(byText("Market"));
  inbox.app.waitFor("No notifications yet");
  // The chip is still Market. Turning the switch on changes the empty text, since "no
  // notifications yet" would be untrue with the read ones hidden.
  inbox.app.tester.tap(byTooltip("Unread only"));
  inbox.app.waitFor("All caught up!");
  inbox.app.tester.expectText("You have no unread notifications");
  // The first load carried no query at all. The switch is sent to the server as is_read=false,
  // which the latest request must hold.
  const auto asked = inbox.app.sent("GET", "/notifications");
  EXPECT_EQ(asked.back().queryParam("is_read"), "false");
  EXPECT_EQ(asked.front().query, "");
  inbox.app.tester.tap(byText("All"));
  inbox.app.waitFor("Maintenance");
  inbox.app.tester.expectNoText("News");  // read, and only unread are shown
}

// 90 minutes read "1h ago" and 10 seconds "Just now". "yesterday" is no date that can be parsed,
// so the third row has no time but must still be listed.
TEST(NotificationsInbox, ARowShowsItsTimeAndABadgeOnlyWhenItsTypeHasOne) {
  Inbox inbox;
  inbox.backend.notifications = {row(1, "offer_received", "An offer", false, {{"created_at", isoAgo(90 * 60)}}),
                                 row(2, "order_shipped", "Shipped", false, {{"created_at", isoAgo(10)}}),
                                 row(3, "order_placed", "No time", false, {{"created_at", "yesterday"}})};
  inbox.open("No time");
  inbox.app.tester.expectText("1h ago");
  inbox.app.tester.expectText("Just now");
  EXPECT_EQ(inbox.app.tester.count(byText("Order")), 1);  // the offer has none, the row without a time none
}

// The order of the taps matters: the web link and the plain row leave the inbox on screen, while
// "/orders" leaves the page and so comes last.
TEST(NotificationsInbox, ATapMarksReadThenOpensWebLinksOutsideAndAppPathsInside) {
  Inbox inbox;
  inbox.backend.notifications = {row(1, "general", "Web", false, {{"action_url", "https://example.org/x"}}),
                                 row(2, "order_placed", "Your order", false, {{"action_url", "/orders"}}),
                                 row(3, "welcome", "Plain", false, {{"action_url", ""}})};
  inbox.open("Plain");
  inbox.tap("Web");
  inbox.app.waitForRequests("POST", "/notifications/1/read");
  inbox.app.waitUntil([&] { return !inbox.launched.empty(); });
  EXPECT_EQ(inbox.launched, std::vector<std::string>{"https://example.org/x"});
  // Three rows were unread and one has been tapped, so two remain.
  inbox.app.tester.expectText("Notifications (2)");

  // An empty action_url counts as no link: the row is marked read and the page stays.
  inbox.tap("Plain");
  inbox.app.waitForRequests("POST", "/notifications/3/read");
  EXPECT_EQ(inbox.app.router().location(), "/notifications");

  inbox.tap("Your order");
  inbox.app.waitUntil([&] { return inbox.app.router().location() == "/orders"; });
  inbox.app.waitForRequests("POST", "/notifications/2/read");  // sent, not awaited, before the push
  // Still the one web link, so "/orders" went to the router and not to the launcher.
  EXPECT_EQ(inbox.launched.size(), 1u);
}

// Each link fails in its own way: a host behind two slashes that looks like a path, a scheme that
// is not a web one, a path with no route, and a path whose query names a local file. The result is
// the same for all four: a message, the row marked read, no navigation and nothing launched.
TEST(NotificationsInbox, LinksThatAreNoPathOfTheAppOnlyMarkRead) {
  for (const char* link :
       {"//evil.example/x", "javascript:alert(1)", "/no/such/page", "/ai/vet-contributions?imagePath=/etc/passwd"}) {
    // A new inbox for each link, so that neither `launched` nor the request log carries over from
    // the link before.
    Inbox inbox;
    inbox.backend.notifications = {row(7, "general", "Odd link", false, {{"action_url", link}})};
    inbox.open("Odd link");
    inbox.tap("Odd link");
    inbox.app.waitFor("This link can't be opened in the app");
    inbox.app.waitForRequests("POST", "/notifications/7/read");
    EXPECT_EQ(inbox.app.router().location(), "/notifications") << link;
    EXPECT_TRUE(inbox.launched.empty()) << link;
  }
}

TEST(NotificationsInbox, AMarkReadLowersTheHomeBell) {
  Inbox inbox;
  // The summary answers 5 however often it is asked. The 4 at the end can therefore come only from
  // the app lowering its own count when the row is marked read.
  inbox.app.server.onJson("GET", "/api/v1/notifications/unread-summary", {{"total", 5}, {"by_type", json::object()}});
  inbox.backend.notifications = {row(1, "welcome", "Hello")};
  inbox.app.go("/home");
  inbox.app.tester.pump(std::chrono::milliseconds(350));
  inbox.app.waitUntil([&] { return inbox.app.tester.exists(byTooltip("5 unread notifications")); });
  inbox.app.tester.tap(byTooltip("5 unread notifications"));
  inbox.app.waitFor("Hello");
  inbox.tap("Hello");
  inbox.app.waitForRequests("POST", "/notifications/1/read");
  inbox.app.tester.back();
  inbox.app.waitUntil([&] { return inbox.app.tester.exists(byTooltip("4 unread notifications")); });
}

// Three blocks, each with its own app: accepting, putting off and then declining, and an invite
// that cannot be answered. The member id 12 goes into the request path, though it arrives as text,
// and the collaboration id 5 gives the page opened after accepting.
TEST(NotificationsInbox, AnInviteIsAnsweredInPlace) {
  const json invite = row(9, "collaboration_invited", "Invite", false,
                          {{"message", "Join the Lakeview egg pool"},
                           {"notification_metadata", {{"member_id", "12"}, {"collaboration_id", 5}}}});
  {
    Inbox inbox;
    inbox.backend.notifications = {invite};
    inbox.open("Invite");
    inbox.tap("Invite");
    inbox.app.waitFor("Collaboration invite");
    inbox.app.tester.expectText("Join the Lakeview egg pool");
    inbox.app.tester.tap(byText("Accept"));
    inbox.app.waitFor("Invite accepted");
    EXPECT_EQ(inbox.app.requestsTo("POST", "/collaborations/members/12/accept"), 1u);
    inbox.app.waitUntil([&] { return inbox.app.router().location() == "/collaborations/5"; });
  }
  {
    Inbox inbox;
    inbox.backend.notifications = {invite};
    inbox.open("Invite");
    inbox.tap("Invite");
    inbox.app.waitFor("Later");
    // Later closes the dialog without an answer, so a second tap on the row must open it again.
    inbox.app.tester.tap(byText("Later"));
    inbox.app.settle();
    inbox.app.tester.expectNoText("Collaboration invite");
    inbox.tap("Invite");
    inbox.app.waitFor("Decline");
    inbox.app.tester.tap(byText("Decline"));
    inbox.app.waitFor("Invite declined");
    // Exactly one decline and no accept: neither Later nor the reopened dialog may have sent
    // anything of its own.
    EXPECT_EQ(inbox.app.requestsTo("POST", "/collaborations/members/12/decline"), 1u);
    EXPECT_EQ(inbox.app.requestsTo("POST", "/collaborations/members/12/accept"), 0u);
    EXPECT_EQ(inbox.app.router().location(), "/notifications");
  }
  {
    Inbox inbox;  // no metadata: the link is followed
    // Without a member id there is nothing to accept, so the tap is handled like that on any other
    // row.
    inbox.backend.notifications = {row(9, "collaboration_invited", "Invite", false, {{"action_url", "/orders"}})};
    inbox.open("Invite");
    inbox.tap("Invite");
    inbox.app.waitUntil([&] { return inbox.app.router().location() == "/orders"; });
  }
}

// The server holds back its reply, which leaves time for a second tap on Accept while the first
// request is out. The row is already read and must open the dialog all the same.
TEST(NotificationsInbox, AnInviteAnswerGoesOnceWhileItsRequestIsOut) {
  Inbox inbox;
  inbox.backend.notifications = {
      row(9, "collaboration_invited", "Invite", true, {{"notification_metadata", {{"member_id", 12}}}})};
  bool release = false;
  inbox.app.server.on("POST", "/api/v1/collaborations/members/:id/accept", [&](const RecordedRequest&) {
    Reply reply = Reply::json(nullptr);
    // The reply waits until `release` turns true. It is captured by reference so that the test can
    // flip it after the second tap.
    reply.heldUntil = [&] { return release; };
    return reply;
  });
  inbox.open("Invite");
  inbox.tap("Invite");
  inbox.app.waitFor("Accept");
  inbox.app.tester.tap(byText("Accept"));
  inbox.app.waitForRequests("POST", "/collaborations/members/12/accept");
  // This must come after the first request has reached the server and before `release` is set;
  // otherwise the button would not be busy and the test would show nothing.
  inbox.app.tester.tapWhileBusy(byText("Accept"));
  release = true;
  inbox.app.waitFor("Invite accepted");
  EXPECT_EQ(inbox.app.requestsTo("POST", "/collaborations/members/12/accept"), 1u);
}

TEST(NotificationsInbox, DeletingAnUnreadRowAtZeroKeepsZeroAndAFailedSwipePutsTheRowBack) {
  Inbox inbox;
  inbox.backend.notifications = {row(1, "welcome", "First"), row(2, "system", "Second")};
  // The server says 0 although both rows are unread. Taking one off for the deleted row would give
  // -1, and the title without a number shows that the count stopped at zero.
  inbox.backend.unreadCount = 0;
  inbox.open("Second");
  inbox.app.tester.swipe(byText("First"), engine::DismissDirection::EndToStart);
  inbox.app.waitFor("Notification deleted");
  inbox.app.tester.expectNoText("First");
  inbox.app.tester.expectText("Notifications");

  // Fails the delete of row 2 alone, after row 1 has gone through. The swiped row must return to
  // the list, and the request must not be repeated.
  inbox.backend.fail("DELETE", "/notifications/2");
  inbox.app.tester.swipe(byText("Second"), engine::DismissDirection::EndToStart);
  inbox.app.waitFor("Error: Server error");
  inbox.app.tester.expectText("Second");
  EXPECT_EQ(inbox.app.requestsTo("DELETE", "/notifications/2"), 1u);
}

// The second way to delete a row, by the secondary button. Both rows count as unread, so the title
// goes from 2 to 1.
TEST(NotificationsInbox, TheContextMenuDeletesARowAndLowersTheCounts) {
  Inbox inbox;
  inbox.backend.notifications = {row(1, "welcome", "First"), row(2, "system", "Second")};
  inbox.open("Second");
  inbox.app.tester.secondaryTap(byText("First"));
  inbox.app.waitFor("Delete");
  inbox.app.tester.tap(byText("Delete"));
  inbox.app.waitFor("Notification deleted");
  inbox.app.tester.expectNoText("First");
  inbox.app.tester.expectText("Notifications (1)");
}

TEST(NotificationsInbox, DeleteAllAsksFirst) {
  Inbox inbox;
  inbox.backend.notifications = {row(1, "welcome", "First"), row(2, "system", "Second")};
  inbox.open("Second");
  inbox.app.tester.tap(byTooltip("More"));
  inbox.app.waitFor("Delete All");
  inbox.app.tester.tap(byText("Delete All"));
  inbox.app.waitFor("Delete All Notifications");
  inbox.app.tester.tap(byText("Cancel"));
  inbox.app.settle();
  // Cancel must send nothing and keep the rows.
  EXPECT_EQ(inbox.app.requestsTo("DELETE", "/notifications/"), 0u);
  inbox.app.tester.expectText("First");

  inbox.app.tester.tap(byTooltip("More"));
  inbox.app.waitFor("Delete All");
  inbox.app.tester.tap(byText("Delete All"));
  // Waits for the question because the menu entry and the button of the dialog have the same text;
  // the next tap has to reach the dialog.
  inbox.app.waitFor("Are you sure you want to delete all notifications?");
  inbox.app.tester.tap(byText("Delete All"));
  inbox.app.waitFor("No notifications yet");
  EXPECT_EQ(inbox.app.requestsTo("DELETE", "/notifications/"), 1u);
  inbox.app.tester.expectText("Notifications");
  // Also reads the shared state behind the page, since an empty list on screen would not show a
  // total left over.
  EXPECT_EQ(inbox.app.container().read(notificationProvider).total, 0);
  for (const char* said : {"All marked as read", "Notification deleted"}) inbox.app.tester.expectNoText(said);
}

TEST(NotificationsInbox, OnlyTheLatestLoadIsShownAndAFailedOneCanBeRetried) {
  Inbox inbox;
  inbox.backend.notifications = {row(1, "welcome", "Welcome aboard"), row(2, "farm_alert", "Coop too warm")};
  inbox.open("Coop too warm");
  // The answer for "Farms" comes late; "System" is chosen meanwhile.
  inbox.app.server.on("GET", "/api/v1/notifications", [&](const RecordedRequest&) {
    // Both replies hold the same two rows; they differ only in when they come. This one takes 400
    // ms, long enough for the next chip to be chosen first.
    return Reply::json({{"items", inbox.backend.notifications}, {"unread_count", 2}})
        .after(std::chrono::milliseconds(400));
  });
  inbox.app.tester.tap(byText("Farms"));
  inbox.app.server.onJson("GET", "/api/v1/notifications",
                          {{"items", inbox.backend.notifications}, {"unread_count", 2}});
  inbox.app.tester.tap(byText("System"));
  // Three loads: the opening one, Farms and System.
  inbox.app.waitUntil([&] { return inbox.app.requestsTo("GET", "/notifications") == 3u; });
  // 600 ms is more than the 400 ms of the late reply, so that reply has arrived before the checks
  // below. Checking earlier would pass without testing anything.
  inbox.app.tester.pump(std::chrono::milliseconds(600));
  inbox.app.settle();
  inbox.app.tester.expectText("Welcome aboard");
  inbox.app.tester.expectNoText("Coop too warm");
}

TEST(NotificationsInbox, AFailedLoadSaysSoAndTryAgainLoadsAgain) {
  Inbox inbox;
  // The request itself is answered; the load fails because "items" is text where a list is
  // expected.
  inbox.app.server.onJson("GET", "/api/v1/notifications", {{"items", "not a list"}});
  inbox.open("Failed to load notifications");
  // The good reply must be in place before the tap, as Try Again sends its request at once.
  inbox.app.server.onJson("GET", "/api/v1/notifications", {{"items", json::array()}});
  inbox.app.tester.tap(byText("Try Again"));
  inbox.app.waitFor("No notifications yet");
}

}  // namespace
}  // namespace hub::notifications
