// The deletion requests and the actions log against the console's fake back
// end: who sees the requests, what an approval sends, the log's pages, its
// categories as sent and its two failures.

#include <gtest/gtest.h>

#include "features/admin/presentation/widgets/shown_trigger.h"
#include "tests/admin/console_backend.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::ConsoleBackend;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

// The page decides by role before it loads, so the check is on the requests and not just on the
// text. Signing in as another user while the page is open has to run that decision again: a second
// moderator still causes no request, and a super admin causes the first one.
TEST(AdminDeletionRequests, OnlyASuperAdminSeesThemOthersAreAskedNothing) {
  for (const char* role : {"admin", "moderator"}) {
    SCOPED_TRACE(role);
    AdminApp app(role);
    // Set up on the app before the page is opened, so that the first request already finds its
    // answer.
    ConsoleBackend backend(app);
    app.go("/admin/deletion-requests");
    app.waitFor("Only super admins can review account deletion requests.");
    // The count is read after settling, because a request could still follow the text.
    app.settle();
    EXPECT_EQ(app.requestsTo("GET", "/admin/deletion-requests"), 0u);
    // Another user of the same kind asks nothing either; a super admin does.
    app.signInAs(7, "moderator");
    app.settle();
    EXPECT_EQ(app.requestsTo("GET", "/admin/deletion-requests"), 0u);
    app.signInAs(8, "super_admin");
    app.waitForRequests("GET", "/admin/deletion-requests");
    app.waitFor("No deletion requests");
  }
}

TEST(AdminDeletionRequests, CardsPagesAndTheApproval) {
  AdminApp app("super_admin");
  ConsoleBackend backend(app);
  // Three rows with different gaps. The second has no name and is shown as "User #5"; the third
  // has no id, so it gets a card but nothing to approve, which is why 2 buttons are expected for 3
  // cards.
  backend.deletionRequests = {{{"id", 4}, {"full_name", "Ama"}, {"email", "ama@x.org"}},
                              {{"id", 5}, {"email", "kofi@x.org"}, {"deletion_requested_at", "2025-01-05"}},
                              {{"full_name", "No id"}, {"email", "n@x.org"}}};
  // The pager follows this total and not the three rows sent: 45 gives "1 of 3".
  backend.deletionTotal = 45;
  app.go("/admin/deletion-requests");
  app.waitFor("Ama");
  app.tester.expectText("ama@x.org");
  app.tester.expectText("User #5");
  app.tester.expectText("kofi@x.org • Requested: 2025-01-05");
  app.tester.expectText("1 of 3");
  app.tester.expectText("n@x.org");
  EXPECT_EQ(app.tester.count(byText("Approve & delete")), 2);

  // The first button belongs to Ama, whose id 4 is the one in the approval's path.
  app.tester.tap(byText("Approve & delete").first());
  app.waitFor("Approve deletion");
  app.tester.tap(byText("Cancel"));
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", "/admin/deletion-requests/4/approve"), 0u);
  app.tester.tap(byText("Approve & delete").first());
  app.waitFor("This will permanently delete the user. This action cannot be undone.");
  app.tester.tap(byText("Delete user"));
  app.waitFor("User deleted");
  EXPECT_EQ(app.requestsTo("POST", "/admin/deletion-requests/4/approve"), 1u);
  // The card may outlast the message for a moment, so its removal is waited for.
  app.waitUntil([&] { return !app.tester.exists(byText("Ama")); });
}

TEST(AdminDeletionRequests, AnEmptyListAndAFailedOne) {
  AdminApp app("super_admin");
  ConsoleBackend backend(app);
  // Fails a single request, so the retry reaches the normal answer, which is an empty list.
  app.server.failNext(1, 500);
  app.go("/admin/deletion-requests");
  app.waitFor("Failed to load deletion requests");
  app.tester.tap(byText("Try Again"));
  app.waitFor("No deletion requests");
}

namespace {

// Opens the actions log over a chosen number of generated rows and reads back the list requests.
// The rows are set in the constructor, while open is a separate call, so a test can replace them
// or the reply before anything is loaded.
struct LogScreen {
  explicit LogScreen(int rows) : app("admin"), backend(app) { backend.actions = ConsoleBackend::actionLog(rows); }
  void open() {
    app.go("/admin/actions");
    app.waitForRequests("GET", "/admin/actions");
    app.settle();
  }
  std::vector<RecordedRequest> gets() { return app.sent("GET", "/admin/actions"); }
  // Counts the requests for one page; a request without a page parameter does not match and adds
  // nothing.
  std::size_t pageAsked(const std::string& page) {
    std::size_t n = 0;
    for (const auto& r : gets()) n += r.queryParam("page") == page;
    return n;
  }
  // Has to stay above backend, which is built from it, because members are initialised in the
  // order of declaration.
  AdminApp app;
  ConsoleBackend backend;
};

}  // namespace

TEST(AdminActions, AFullPageAsksForTheNextOnceHoweverOftenItIsDrawn) {
  // At 30 a page, 75 rows come as 30, 30 and 15.
  LogScreen screen(75);
  screen.open();
  screen.app.tester.expectText("Action 1");
  EXPECT_EQ(screen.gets()[0].queryParam("page_size"), "30");
  EXPECT_FALSE(screen.gets()[0].queryParam("action_type"));
  // The trigger sits at the end of a list that may go on, and scrolling it into view is what asks
  // for the next page.
  screen.app.tester.scrollUntilVisible(byType<ShownTrigger>(), byKind(PrimitiveKind::List));
  screen.app.waitUntil([&] { return screen.pageAsked("2") == 1; });
  screen.app.settle();
  // Drawn again and again (resizes, rebuilds) while and after page 2 loads.
  for (const Size size : {Size{800, 600}, Size{1280, 720}, Size{1000, 700}}) {
    screen.app.tester.setWindowSize(size);
    screen.app.settle();
  }
  EXPECT_EQ(screen.pageAsked("2"), 1u);
  // Page 3 holds 15: the list ends there.
  screen.app.tester.scrollUntilVisible(byText("Action 60"), byKind(PrimitiveKind::List));
  screen.app.tester.scrollUntilVisible(byType<ShownTrigger>(), byKind(PrimitiveKind::List));
  screen.app.waitUntil([&] { return screen.pageAsked("3") == 1; });
  screen.app.settle();
  screen.app.tester.scrollUntilVisible(byText("Action 75"), byKind(PrimitiveKind::List));
  // A page shorter than 30 takes the trigger away, so scrolling to the end has nothing left that
  // could ask for page 4.
  EXPECT_FALSE(screen.app.tester.exists(byType<ShownTrigger>()));
  EXPECT_EQ(screen.pageAsked("4"), 0u);
}

TEST(AdminActions, APageOf29EndsTheListAndNoneShowsTheEmptyState) {
  // One row short of a full page, which is enough to know that the list has ended; no second
  // request is needed to find out.
  LogScreen short29(29);
  short29.open();
  short29.app.tester.scrollUntilVisible(byText("Action 29"), byKind(PrimitiveKind::List));
  EXPECT_FALSE(short29.app.tester.exists(byType<ShownTrigger>()));
  EXPECT_EQ(short29.gets().size(), 1u);

  LogScreen none(0);
  none.open();
  none.app.tester.expectText("No Admin Actions");
  none.app.tester.expectText("Admin actions will appear here as they are performed.");
}

TEST(AdminActions, AChipSendsItsCategoryFromPageOne) {
  LogScreen screen(75);
  screen.open();
  screen.app.tester.tap(byText("Market Control"));
  screen.app.waitForRequests("GET", "/admin/actions", 2);
  EXPECT_EQ(screen.gets()[1].queryParam("action_type"), "market_control");
  EXPECT_EQ(screen.gets()[1].queryParam("page"), "1");
  screen.app.tester.tap(byText("All Actions"));
  screen.app.waitForRequests("GET", "/admin/actions", 3);
  // The parameter is left out for all categories, not sent empty.
  EXPECT_FALSE(screen.gets()[2].queryParam("action_type"));
}

TEST(AdminActions, RowsByCategory) {
  LogScreen screen(0);
  // The second row has a category the app does not know, an admin id without a name and a date
  // that cannot be read: the category is shown as sent, the id stands in for the name and the date
  // is dropped. The third has just a description, which leaves "Action" and "#?".
  screen.backend.actions = {{{"action_type", "user_management"},
                             {"description", "Made Ama a farmer"},
                             {"admin_name", "Esi"},
                             {"created_at", "2025-01-05T15:04:00+02:00"}},
                            {{"action_type", "coffee_break"}, {"admin_id", 9}, {"created_at", "soon"}},
                            {{"description", "Quiet"}}};
  screen.open();
  screen.app.tester.expectText("User Management • Esi • Jan 5, 2025 3:04 PM");
  screen.app.tester.expectText("Action performed");
  screen.app.tester.expectText("coffee_break • Admin #9");
  screen.app.tester.expectText("Action • Admin #?");
  const auto& people = screen.app.tester.primitive(byIcon("people").last());
  EXPECT_EQ(people.props<IconProps>().color, Color(0xFF1E88E5));
  // The unknown category and the missing one share this fallback icon.
  EXPECT_EQ(screen.app.tester.count(byIcon("admin_panel_settings")), 2);
}

TEST(AdminActions, TheTwoFailuresSayDifferentThings) {
  struct Case {
    Reply reply;
    const char* text;
  };
  // A reply without content and a server error have separate texts. The 500 case waits for a fixed
  // sentence, and the server's "boom" is not part of it.
  for (const Case& c :
       {Case{Reply::withStatus(204), "Failed to load actions"},
        Case{Reply::json({{"detail", "boom"}}, 500), "Unable to load admin actions. Please try again."}}) {
    SCOPED_TRACE(c.text);
    LogScreen screen(3);
    screen.backend.actionsReply = [reply = c.reply](const RecordedRequest&) { return reply; };
    screen.open();
    screen.app.waitFor(c.text);
    // Hands the answers back to the three generated rows, so the retry finds "Action 1".
    screen.backend.actionsReply = nullptr;
    screen.app.tester.tap(byText("Try Again"));
    screen.app.waitFor("Action 1");
  }
}
