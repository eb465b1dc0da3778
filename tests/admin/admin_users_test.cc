// The users list against the console's fake back end: paging, the filters as
// sent, the rows' menus by who is looking, the create dialog and a record
// that cannot be read.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/admin/console_backend.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::ConsoleBackend;
using hub::admin::testing::consoleUser;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Twenty farmers, ids 10…29, and the list open on "/admin/users".
struct UsersScreen {
  // Twenty accounts fill exactly one page of the list, so a test that needs more pages has to add
  // accounts or override the total.
  explicit UsersScreen(const std::string& role = "admin") : app(role), backend(app) {
    for (int id = 10; id < 30; ++id) backend.users[id] = consoleUser(id, "farmer");
  }
  // The location may carry a query such as a role filter, while the request is awaited by its path
  // alone. It returns after a failed load as well, so the error test can use it.
  void open(const std::string& location = "/admin/users") {
    app.go(location);
    app.waitForRequests("GET", "/admin/users");
    app.settle();
  }
  // Returns the list requests in the order they were sent; tests use the count to detect reloads
  // and the index to read the query of a given load.
  std::vector<RecordedRequest> lists() { return app.sent("GET", "/admin/users"); }
  // Each row's menu button is found by the name in its tooltip, so the name has to be unique on
  // the page.
  void openMenu(const std::string& name) { app.tester.tap(byTooltip("Actions for " + name)); }

  // The back end is built from the app, so swapping these two members would hand it an app that is
  // not constructed yet.
  AdminApp app;
  ConsoleBackend backend;
};

}  // namespace

TEST(AdminUsers, TheTotalDecidesThePager) {
  struct Case {
    std::int64_t total;
    const char* pager;  // none: no pager
  };
  // Twenty rows make a page, and a partly filled page counts: 40 gives 2 pages, 41 gives 3, and 20
  // fits on a single page, which shows no pager at all.
  for (const Case& c : {Case{40, "Page 1 of 2"}, Case{41, "Page 1 of 3"}, Case{20, nullptr}}) {
    SCOPED_TRACE(c.total);
    UsersScreen screen;
    // Overrides only the total in the answer. The 20 stored accounts stay as they are, which
    // proves that the pager follows the server's total and not the rows received.
    screen.backend.usersTotal = c.total;
    screen.open();
    if (c.pager) {
      screen.app.tester.expectText(c.pager);
    } else {
      EXPECT_FALSE(screen.app.tester.exists(byTextContaining("Page 1 of")));
    }
    EXPECT_EQ(screen.app.tester.count(byTextContaining("Role: farmer")), 20);
  }
  UsersScreen screen;
  // Adds ids 30 to 50, that is 21 accounts, for a real total of 41 and so three pages without an
  // override.
  for (int id = 30; id < 51; ++id) screen.backend.users[id] = consoleUser(id, "customer");
  screen.open();
  screen.app.tester.expectText("Page 1 of 3");
  screen.app.tester.tap(byTooltip("Next page"));
  screen.app.waitFor("Page 2 of 3");
  const auto sent = screen.lists();
  // One load for opening and one for the next page; asserted because the second element is read
  // right after.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].queryParam("page"), "2");
  EXPECT_EQ(sent[1].queryParam("page_size"), "20");
}

TEST(AdminUsers, TheSearchIsSentAsTypedAndTheRouteRoleAsGiven) {
  UsersScreen screen;
  screen.open();
  // Without a filter the parameters are left out altogether, not sent as empty text.
  EXPECT_FALSE(screen.lists()[0].queryParam("search"));
  EXPECT_FALSE(screen.lists()[0].queryParam("role"));
  // Typing alone asks nothing.
  screen.app.tester.enterText(byKind(PrimitiveKind::TextField), "   ");
  screen.app.settle();
  EXPECT_EQ(screen.lists().size(), 1u);
  // Submitting is what starts the search. Three spaces are sent untrimmed, whereas an emptied
  // field drops the parameter again.
  screen.app.tester.submit(byKind(PrimitiveKind::TextField));
  screen.app.waitForRequests("GET", "/admin/users", 2);
  EXPECT_EQ(screen.lists()[1].queryParam("search"), "   ");
  screen.app.tester.enterText(byKind(PrimitiveKind::TextField), "");
  screen.app.tester.submit(byKind(PrimitiveKind::TextField));
  screen.app.waitForRequests("GET", "/admin/users", 3);
  EXPECT_FALSE(screen.lists()[2].queryParam("search"));

  UsersScreen filtered;
  filtered.backend.users[40] = consoleUser(40, "farm_employee");
  // The role from the route is sent even though the selector has no such choice, and only the
  // matching account comes back.
  filtered.open("/admin/users?role=farm_employee");
  EXPECT_EQ(filtered.lists()[0].queryParam("role"), "farm_employee");
  EXPECT_EQ(filtered.app.tester.count(byTextContaining("Role: ")), 1);
  // Not one of the selector's choices: it shows its hint.
  EXPECT_EQ(filtered.app.tester.primitive(byKind(PrimitiveKind::Dropdown)).props<DropdownProps>().selected, -1);
  // A choice made in the selector replaces the role that came with the route in the next request.
  filtered.app.tester.select(byKind(PrimitiveKind::Dropdown), "Farmer");
  filtered.app.waitForRequests("GET", "/admin/users", 2);
  EXPECT_EQ(filtered.lists()[1].queryParam("role"), "farmer");
}

TEST(AdminUsers, ARowShowsTheEmailElseThePhoneElseNoContact) {
  UsersScreen screen;
  // User 10 has a null email and falls back to the phone number. User 11 has neither key and gets
  // the placeholder, so null and absent are both covered. User 12 is left alone as the normal
  // case.
  screen.backend.users[10]["email"] = nullptr;
  screen.backend.users[11].erase("email");
  screen.backend.users[11].erase("phone_number");
  screen.open();
  screen.app.tester.expectText("+26599900" + std::to_string(10));
  screen.app.tester.expectText("No contact");
  screen.app.tester.expectText("user12@example.org");
}

TEST(AdminUsers, TheMenuFollowsWhoMayActOnTheAccount) {
  struct Case {
    const char* viewer;
    const char* rowRole;
    bool toggle, cannot, remove;
  };
  // On an admin's row a lower viewer sees the refusal entry in place of the toggle, but on a super
  // admin's row an admin sees neither. Delete appears only for a super admin, and a moderator can
  // still toggle a farmer.
  for (const Case& c :
       {Case{"admin", "admin", false, true, false}, Case{"moderator", "admin", false, true, false},
        Case{"super_admin", "admin", true, false, true}, Case{"admin", "super_admin", false, false, false},
        Case{"super_admin", "super_admin", true, false, true}, Case{"moderator", "farmer", true, false, false},
        Case{"super_admin", "farmer", true, false, true}}) {
    SCOPED_TRACE(std::string(c.viewer) + " on " + c.rowRole);
    UsersScreen screen(c.viewer);
    // Only the role of one stored account is changed, before the list loads, so the menu is built
    // from the fetched row.
    screen.backend.users[10]["role"] = c.rowRole;
    screen.open();
    screen.openMenu("User 10");
    EXPECT_TRUE(screen.app.tester.exists(byText("Edit")));
    EXPECT_EQ(screen.app.tester.exists(byText("Toggle Active")), c.toggle);
    EXPECT_EQ(screen.app.tester.exists(byText("Cannot deactivate admin")), c.cannot);
    EXPECT_EQ(screen.app.tester.exists(byText("Delete")), c.remove);
    if (c.cannot) {
      // The refusal entry can be tapped but does nothing: no deactivation is sent and the list is
      // not loaded again.
      screen.app.tester.tap(byText("Cannot deactivate admin"));
      screen.app.settle();
      EXPECT_EQ(screen.app.requestsTo("POST", "/users/10/deactivate"), 0u);
      EXPECT_EQ(screen.lists().size(), 1u);
    }
  }
}

TEST(AdminUsers, NobodyDeactivatesTheirOwnAccount) {
  UsersScreen screen("super_admin");
  // Account 1 stands for the signed-in user. The table above gives a super admin the toggle on
  // another super admin, so its absence here comes from the account being their own.
  screen.backend.users[1] = consoleUser(1, "super_admin", "Me");
  screen.open();
  screen.openMenu("Me");
  EXPECT_FALSE(screen.app.tester.exists(byText("Toggle Active")));
}

TEST(AdminUsers, ToggleActiveSendsOnceAndListsAgain) {
  UsersScreen screen("moderator");
  screen.open();
  screen.openMenu("User 12");
  screen.app.tester.tap(byText("Toggle Active"));
  screen.app.waitFor("User deactivated");
  EXPECT_EQ(screen.app.requestsTo("POST", "/users/12/deactivate"), 1u);
  // The stored record has to change as well, since the reload that follows reads it and decides
  // what the next toggle does.
  EXPECT_EQ(screen.backend.users[12]["is_active"], false);
  EXPECT_EQ(screen.lists().size(), 2u);
  // The entry keeps its label, but the reloaded row is now inactive, so the same tap posts to
  // activate instead of deactivate.
  screen.openMenu("User 12");
  screen.app.tester.tap(byText("Toggle Active"));
  screen.app.waitFor("User activated");
  EXPECT_EQ(screen.app.requestsTo("POST", "/users/12/activate"), 1u);
}

TEST(AdminUsers, DeleteAsksFirstAndSendsOneRequest) {
  UsersScreen screen("super_admin");
  screen.open();
  screen.openMenu("User 10");
  screen.app.tester.tap(byText("Delete"));
  screen.app.waitFor("Delete User");
  // The cancelled round comes first and must record no DELETE, so the single request counted at
  // the end belongs to the confirmed round.
  screen.app.tester.tap(byText("Cancel"));
  screen.app.settle();
  EXPECT_EQ(screen.app.requestsTo("DELETE", "/users/10"), 0u);
  screen.openMenu("User 10");
  screen.app.tester.tap(byText("Delete"));
  screen.app.waitFor("Are you sure you want to delete this user? This action cannot be undone.");
  // The text can match more than one element while the dialog is open; the last match is the
  // button that confirms.
  screen.app.tester.tap(byText("Delete").last());
  screen.app.waitFor("User deleted successfully");
  EXPECT_EQ(screen.app.requestsTo("DELETE", "/users/10"), 1u);
  // The row goes away only when the list has been loaded again, which may come after the message,
  // so the test waits for it.
  screen.app.waitUntil([&] { return !screen.app.tester.exists(byText("User 10")); });
}

TEST(AdminUsers, TheCreateDialogChecksItsInputAndSendsItAsTheRulesSay) {
  struct Case {
    const char* name;
    const char* email;
    const char* password;
    bool sent;
  };
  // A name or an email made of spaces counts as missing, and five characters are too short for a
  // password. The last case has a leading space in the password, which is kept and counted, so it
  // is sent with seven characters.
  for (const Case& c : {Case{"Ama", " Ama@X.org ", "abcdef", true}, Case{"Ama", "ama@x.org", "abcde", false},
                        Case{"  ", "ama@x.org", "abcdef", false}, Case{"Ama", "   ", "abcdef", false},
                        Case{" Ama ", "ama@x.org", " abcdef", true}}) {
    SCOPED_TRACE(std::string(c.email) + "/" + c.password);
    UsersScreen screen;
    screen.open();
    screen.app.tester.tap(byTooltip("Create user"));
    screen.app.waitFor("Password (min 6)");
    screen.app.tester.enterText(byFieldLabel("Full name"), c.name);
    screen.app.tester.enterText(byFieldLabel("Email"), c.email);
    screen.app.tester.enterText(byFieldLabel("Password (min 6)"), c.password);
    screen.app.tester.tap(byText("Create"));
    // Waiting for a request that must not come would never end, so the refused cases only settle
    // before the recorded list is read.
    if (c.sent) screen.app.waitForRequests("POST", "/admin/users");
    screen.app.settle();
    const auto posts = screen.app.sent("POST", "/admin/users");
    // A refused input shows one message for all three fields and leaves the dialog open with what
    // was typed.
    if (!c.sent) {
      EXPECT_TRUE(posts.empty());
      screen.app.tester.expectText("Name, email and password (6+ chars) required");
      EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Password (min 6)")), c.password);
      continue;
    }
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json(),
              (json{{"full_name", "Ama"}, {"email", "ama@x.org"}, {"password", c.password}, {"role", "customer"}}));
    screen.app.waitFor("User created");
    EXPECT_FALSE(screen.app.tester.exists(byText("Password (min 6)")));
    // The first load came from opening the page and the second follows the creation, so the new
    // account can appear.
    EXPECT_EQ(screen.lists().size(), 2u);
  }
}

TEST(AdminUsers, AFailedCreateKeepsTheDialogAndItsInput) {
  UsersScreen screen;
  // The input is valid, so it passes the dialog's own checks and the failure comes from the
  // server's answer.
  screen.backend.createReply = Reply::json({{"detail", "Server exploded"}}, 500);
  screen.open();
  screen.app.tester.tap(byTooltip("Create user"));
  screen.app.waitFor("Password (min 6)");
  screen.app.tester.enterText(byFieldLabel("Full name"), "Ama");
  screen.app.tester.enterText(byFieldLabel("Email"), "ama@x.org");
  screen.app.tester.enterText(byFieldLabel("Password (min 6)"), "secret1");
  screen.app.tester.tap(byText("Create"));
  screen.app.waitForContaining("Error: ");
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Full name")), "Ama");
  EXPECT_EQ(screen.app.tester.fieldText(byFieldLabel("Password (min 6)")), "secret1");
  EXPECT_TRUE(screen.app.tester.primitive(byFieldLabel("Password (min 6)")).props<TextFieldProps>().obscure);
  // A failed create must not load the list again; the dialog also keeps the password, still
  // obscured.
  EXPECT_EQ(screen.lists().size(), 1u);
}

TEST(AdminUsers, OnlyASuperAdminIsOfferedStaffRoles) {
  for (const char* viewer : {"moderator", "admin", "super_admin"}) {
    SCOPED_TRACE(viewer);
    UsersScreen screen(viewer);
    screen.open();
    screen.app.tester.tap(byTooltip("Create user"));
    screen.app.waitFor("Password (min 6)");
    // The filter bar behind the dialog has a dropdown of its own, so the last one on the page is
    // the dialog's role choice.
    const auto& items =
        screen.app.tester.primitive(byKind(PrimitiveKind::Dropdown).last()).props<DropdownProps>().items;
    std::vector<std::string> labels;
    for (const auto& item : items) labels.push_back(item.label);
    // Admins and moderators get the same two choices. The whole list is compared, so the order of
    // the labels is checked too.
    const bool super = std::string(viewer) == "super_admin";
    const std::vector<std::string> expected = super
                                                  ? std::vector<std::string>{"Customer", "Farmer", "Admin", "Moderator"}
                                                  : std::vector<std::string>{"Customer", "Farmer"};
    EXPECT_EQ(labels, expected);
  }
}

TEST(AdminUsers, ARecordThatCannotBeReadIsLeftOutAndCounted) {
  UsersScreen screen;
  // Without a role the record cannot be decoded. Only that row may be lost: 19 of the 20 stay, and
  // the notice gives the number left out.
  screen.backend.users[15].erase("role");
  screen.open();
  EXPECT_EQ(screen.app.tester.count(byTextContaining("Role: farmer")), 19);
  screen.app.tester.expectText("1 account could not be shown");
  EXPECT_FALSE(screen.app.tester.exists(byText("User 15")));
}

TEST(AdminUsers, AFailedListShowsTheErrorWithTheFilterBarAndTriesAgain) {
  UsersScreen screen;
  // Armed before the page opens so that the first list request fails; only one failure is set, so
  // the retry gets through.
  screen.app.server.failNext(1, 500);
  screen.open();
  screen.app.waitFor("Failed to load users");
  // The search field stays available beside the error, so the filters can still be changed after a
  // failed load.
  EXPECT_TRUE(screen.app.tester.exists(byKind(PrimitiveKind::TextField)));
  screen.app.tester.tap(byText("Try Again"));
  screen.app.waitFor("User 10");
}

TEST(AdminUsers, OnlyTheLatestLoadIsShown) {
  UsersScreen screen;
  std::atomic<bool> releaseFirst{false};
  std::atomic<int> calls{0};
  // Replaces the list route. The first call is held back until the flag is set, while later calls
  // are answered at once, so the answers arrive in the opposite order to the requests.
  screen.app.serve("GET", "/admin/users", [&](const RecordedRequest&) {
    if (++calls == 1)
      return Reply::json({{"items", {consoleUser(70, "customer", "Stale answer")}}, {"total", 1}}).until([&] {
        return releaseFirst.load();
      });
    return Reply::json({{"items", {consoleUser(71, "farmer", "Fresh answer")}}, {"total", 1}});
  });
  screen.app.go("/admin/users");
  screen.app.waitForRequests("GET", "/admin/users");
  // Choosing a role starts the second load while the first is still pending.
  screen.app.tester.select(byKind(PrimitiveKind::Dropdown), "Farmer");
  screen.app.waitFor("Fresh answer");
  // The old answer is let go only after the new one is on the screen. If the page simply showed
  // whatever arrived last, the stale row would now replace the fresh one.
  releaseFirst = true;
  screen.app.waitForRequests("GET", "/admin/users", 2);
  // Settling gives the late answer time to be handled before the screen is checked; without it the
  // test could pass too early.
  screen.app.settle();
  screen.app.tester.expectText("Fresh answer");
  EXPECT_FALSE(screen.app.tester.exists(byText("Stale answer")));
}
