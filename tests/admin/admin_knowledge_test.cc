// The knowledge moderation queue against the console's fake back end: the
// answer as an array or an object, the flag cards, one review per press,
// a flag without an id, and the page number kept after the last review.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/admin/review_backend.h"

using namespace engine;
using namespace hub;
using hub::admin::testing::AdminApp;
using hub::admin::testing::knowledgeFlag;
using hub::admin::testing::ReviewBackend;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Drives the knowledge page through an AdminApp whose endpoints a ReviewBackend answers. A test
// fills the backend's flags and its hold or reply hooks first, then calls open(), which returns
// once the first list request has been made and the app has settled. From there the tests tap the
// cards and compare what the page shows with the requests the app recorded, so a wrong body or a
// needless reload is noticed as well as a wrong text.
struct KnowledgeScreen {
  KnowledgeScreen() : backend(app) {}
  void open() {
    app.go("/admin/knowledge");
    app.waitForRequests("GET", "/admin/knowledge/flags");
    app.settle();
  }
  std::vector<RecordedRequest> lists() { return app.sent("GET", "/admin/knowledge/flags"); }

  // Must stay above backend: members are built in declaration order, and backend's constructor
  // takes app.
  AdminApp app;
  ReviewBackend backend;
};

TEST(AdminKnowledge, TheAnswerIsAnArrayOrAnObject) {
  struct Case {
    const char* name;
    bool asArray, withoutTotal;
    std::optional<std::int64_t> total;
    const char* footer;
  };
  // With 20 flags to a page, a total of 45 makes 3 pages (20 + 20 + 5), although only 3 flags are
  // served.
  for (const Case& c : {Case{"bare array", true, false, std::nullopt, "Page 1 of 1"},
                        Case{"object without total", false, true, std::nullopt, "Page 1 of 1"},
                        Case{"object with total", false, false, 45, "Page 1 of 3"}}) {
    SCOPED_TRACE(c.name);
    KnowledgeScreen screen;
    screen.backend.flags = ReviewBackend::numbered(3, [](auto id) { return knowledgeFlag(id); });
    screen.backend.flagsAsArray = c.asArray;
    screen.backend.flagsWithoutTotal = c.withoutTotal;
    screen.backend.flagsTotal = c.total;
    screen.open();
    EXPECT_EQ(screen.lists()[0].queryParam("page"), "1");
    EXPECT_EQ(screen.lists()[0].queryParam("page_size"), "20");
    EXPECT_EQ(screen.app.tester.count(byText("Hide content")), 3);
    screen.app.tester.expectText("response #11");
    screen.app.tester.expectText("Reason: spam");
    screen.app.tester.expectText("Looks like an ad");
    // The footer depends on the answer giving a total; for a bare array or an object without one,
    // no page count may appear at all.
    if (c.total)
      screen.app.tester.expectText(c.footer);
    else
      EXPECT_FALSE(screen.app.tester.exists(byTextContaining("Page 1 of")));
  }
}

TEST(AdminKnowledge, AFlagWithoutDetailsOrIdShowsWhatItHas) {
  KnowledgeScreen screen;
  json bare = knowledgeFlag(1);
  bare.erase("details");
  bare.erase("reason");
  json noId = knowledgeFlag(2);
  // A text where the other flags have a number: the card must still be shown, but there is no id
  // to send a review to.
  noId["id"] = "x";
  noId["target_type"] = "request";
  screen.backend.flags = {bare, noId};
  screen.open();
  screen.app.tester.expectText("Reason: ");
  // Only the second card still has its details, so a count of 1 shows that the first card simply
  // leaves the line out.
  EXPECT_EQ(screen.app.tester.count(byText("Looks like an ad")), 1);
  EXPECT_TRUE(screen.app.tester.isEnabled(byText("Dismiss").first()));
  // The second card's buttons send nothing.
  EXPECT_FALSE(screen.app.tester.isEnabled(byText("Dismiss").at(1)));
  EXPECT_FALSE(screen.app.tester.isEnabled(byText("Hide content").at(1)));
}

TEST(AdminKnowledge, AReviewSendsItsActionOnceAndReloadsTheSamePage) {
  KnowledgeScreen screen;
  std::atomic<bool> release{false};
  // Holds back the answer to a PUT until release is set and lets other requests through, so the
  // busy state lasts long enough to be checked.
  screen.backend.hold = [&](const std::string& method, const RecordedRequest&) -> std::function<bool()> {
    if (method != "PUT") return nullptr;
    return [&] { return release.load(); };
  };
  // 21 flags at 20 to a page leave flag 21 alone on page 2, so reviewing it empties that page.
  screen.backend.flags = ReviewBackend::numbered(21, [](auto id) { return knowledgeFlag(id); });
  screen.open();
  screen.app.tester.tap(byTooltip("Next page"));
  screen.app.waitFor("Page 2 of 2");
  // The second tap comes while the first review is still unanswered; the single PUT counted below
  // shows that it was ignored.
  screen.app.tester.tapTwice(byText("Hide content"));
  screen.app.waitForRequests("PUT", "/admin/knowledge/flags/21/review");
  EXPECT_TRUE(screen.app.tester.isBusy(byText("Dismiss")));
  release = true;
  screen.app.waitFor("Content hidden");
  const auto reviews = screen.app.sent("PUT", "/admin/knowledge/flags/21/review");
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0].json(), (json{{"action", "hide"}}));
  // The reload stays on page 2, which is now empty: no footer.
  screen.app.waitForText("No pending flags");
  EXPECT_EQ(screen.lists().back().queryParam("page"), "2");
  EXPECT_FALSE(screen.app.tester.exists(byTextContaining("Page 2")));
}

TEST(AdminKnowledge, DismissAndAFailedReview) {
  KnowledgeScreen screen;
  screen.backend.flags = {knowledgeFlag(4)};
  // An empty optional leaves the request to the backend's usual answer, so the list still loads
  // and only the review fails.
  screen.backend.reply = [](const std::string& method, const RecordedRequest&) -> std::optional<Reply> {
    if (method == "PUT") return Reply::json({{"detail", "Flag already reviewed"}}, 409);
    return std::nullopt;
  };
  screen.open();
  screen.app.tester.tap(byText("Dismiss"));
  screen.app.waitFor("Flag already reviewed");
  EXPECT_EQ(screen.app.sent("PUT", "/admin/knowledge/flags/4/review")[0].json(), (json{{"action", "dismiss"}}));
  // Still only the request made by open(): a failed review does not reload the list, and the
  // flag's card stays for another try.
  EXPECT_EQ(screen.lists().size(), 1u);
  screen.app.tester.expectText("response #14");

  {
    // The app is already running and may have requests under way, so the hook is swapped under the
    // backend's mutex, unlike the settings made before open().
    std::lock_guard lock(screen.backend.mutex);
    screen.backend.reply = nullptr;
  }
  screen.app.tester.tap(byText("Dismiss"));
  screen.app.waitFor("Flag dismissed");
  screen.app.waitForText("No pending flags");
}

}  // namespace
