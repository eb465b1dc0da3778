// The oversight page against the console's fake back end: the tab a slug
// opens, the generic record card, the pager, and a post delete that asks
// first and then reloads.

#include <gtest/gtest.h>

#include "features/admin/presentation/pages/admin_oversight_page.h"
#include "tests/admin/review_backend.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::ReviewBackend;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// The list behind the first tab, and also the base of the delete address: post 5 is deleted at
// this path plus "/5".
constexpr const char* kPosts = "/admin/oversight/engagement/posts";

struct OversightScreen {
  OversightScreen() : backend(app) {}
  // Give the endpoint when the location opens a tab other than Posts; otherwise the wait would be
  // for a list that tab does not ask for.
  void open(const std::string& location, const std::string& endpoint = kPosts) {
    app.go(location);
    app.waitForRequests("GET", endpoint);
    app.settle();
  }

  // Declared before backend, which is constructed from it.
  AdminApp app;
  ReviewBackend backend;
};

// A missing, empty or unknown slug falls back to Posts. The match is case-sensitive: "CRM" opens
// Posts, though "crm" is a tab of its own at index 8.
TEST(AdminOversight, TheSlugPicksTheFirstTab) {
  struct Case {
    const char* location;
    const char* endpoint;
    const char* selected;
  };
  for (const Case& c :
       {Case{"/admin/oversight", kPosts, "Posts"}, Case{"/admin/oversight?tab=", kPosts, "Posts"},
        Case{"/admin/oversight?tab=chat", "/admin/oversight/chat/rooms", "Chat rooms"},
        Case{"/admin/oversight?tab=CRM", kPosts, "Posts"}, Case{"/admin/oversight?tab=farms", kPosts, "Posts"}}) {
    SCOPED_TRACE(c.location);
    OversightScreen screen;
    screen.open(c.location, c.endpoint);
    EXPECT_TRUE(screen.app.tester.isSelected(byText(c.selected)));
    EXPECT_EQ(screen.app.sent("GET", c.endpoint)[0].queryParam("page_size"), "20");
  }
  // Asked directly, with no page built, to pin the fallback and the index of a tab far down the
  // row.
  EXPECT_EQ(AdminOversightPage::tabIndexForSlug(std::nullopt), 0);
  EXPECT_EQ(AdminOversightPage::tabIndexForSlug("crm"), 8);
}

TEST(AdminOversight, ARecordShowsItsTitleAndTheDetailKeysOnly) {
  OversightScreen screen;
  // The title is the first usable field: the empty title of the first record gives way to its
  // name, the second has just its id, and the last has none of them and is called by its position,
  // "Record #4".
  screen.backend.oversight[kPosts] = {
      {{"id", 1}, {"title", ""}, {"name", "Maize group"}, {"status", "open"}, {"colour", "red"}, {"stage", ""}},
      {{"id", 42}},
      {{"body", "Hello"}, {"status", "open"}, {"created_at", "2026-03-05T10:00:00Z"}},
      {{"note", "nothing to name it by"}}};
  screen.open("/admin/oversight");
  screen.app.tester.expectText("Maize group");
  // The whole text must match, so neither the unlisted colour nor the empty stage may add a line.
  screen.app.tester.expectText("status: open");
  screen.app.tester.expectText("42");
  // The details make up a single text with a line break between them, and the date stays as
  // received.
  screen.app.tester.expectText("status: open\ncreated_at: 2026-03-05T10:00:00Z");
  screen.app.tester.expectText("Record #4");
  EXPECT_FALSE(screen.app.tester.exists(byTextContaining("colour")));
  EXPECT_FALSE(screen.app.tester.exists(byTextContaining("stage")));
  // Only records with an integer id can be deleted.
  EXPECT_EQ(screen.app.tester.count(byTooltip("Delete post")), 2);
  // Other tabs offer no delete.
  screen.app.tester.tap(byText("Group buys"));
  // This tab's list is asked for when it is first opened; nothing was set up for it, so the empty
  // state appears.
  screen.app.waitForRequests("GET", "/admin/oversight/engagement/group-buys");
  screen.app.tester.expectText("Nothing here yet");
}

TEST(AdminOversight, TheTotalDecidesThePager) {
  // The two sides of the limit with 20 records to a page: 20 fit on one page and show no pager, 21
  // need a second.
  for (int total : {20, 21}) {
    SCOPED_TRACE(total);
    OversightScreen screen;
    screen.backend.oversight[kPosts] = ReviewBackend::numbered(total, [](auto id) { return json{{"id", id}}; });
    screen.open("/admin/oversight");
    EXPECT_EQ(screen.app.tester.exists(byText("Page 1 of 2")), total == 21);
  }
}

TEST(AdminOversight, APostDeleteAsksFirstThenReloads) {
  OversightScreen screen;
  screen.backend.oversight[kPosts] = {{{"id", 5}, {"title", "Spam post"}}, {{"id", 6}, {"title", "Kept post"}}};
  screen.open("/admin/oversight");
  // Both posts have this button; the first belongs to post 5, the one the requests below are
  // checked for.
  screen.app.tester.tap(byTooltip("Delete post").first());
  screen.app.settle();
  screen.app.tester.expectText("Delete post?");
  screen.app.tester.expectText("This cannot be undone.");
  screen.app.tester.tap(byText("Cancel"));
  screen.app.settle();
  EXPECT_TRUE(screen.app.sent("DELETE", std::string(kPosts) + "/5").empty());

  screen.app.tester.tap(byTooltip("Delete post").first());
  screen.app.settle();
  screen.app.tester.tap(byText("Delete"));
  screen.app.waitForRequests("DELETE", std::string(kPosts) + "/5");
  // The post goes once the delete has been answered and the list fetched again, so its
  // disappearance is waited for.
  screen.app.waitUntil([&] { return !screen.app.tester.exists(byText("Spam post")); });
  screen.app.tester.expectText("Kept post");
  // The opening load and one reload; the cancelled attempt added none.
  EXPECT_EQ(screen.app.sent("GET", kPosts).size(), 2u);
}

TEST(AdminOversight, AFailedDeleteShowsTheTextAndKeepsTheList) {
  OversightScreen screen;
  screen.backend.oversight[kPosts] = {{{"id", 5}, {"title", "Spam post"}}};
  screen.backend.reply = [](const std::string& method, const RecordedRequest&) -> std::optional<Reply> {
    // Just the delete is refused, so the list still loads normally when the page opens.
    if (method == "DELETE") return Reply::json({{"detail", "Post is locked"}}, 409);
    return std::nullopt;
  };
  screen.open("/admin/oversight");
  screen.app.tester.tap(byTooltip("Delete post"));
  screen.app.settle();
  screen.app.tester.tap(byText("Delete"));
  screen.app.waitFor("Post is locked");
  screen.app.tester.expectText("Spam post");
  // A refused delete does not fetch the list again; the post is still there from the first load.
  EXPECT_EQ(screen.app.sent("GET", kPosts).size(), 1u);
}

}  // namespace
