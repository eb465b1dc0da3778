// The farmer storefront against the engagement back end and the credit summary.
#include <gtest/gtest.h>

#include "tests/engagement/engagement_fixture.h"
#include "tests/engagement/storefront_sample.h"

namespace hub::engagement {
namespace {

using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::EngagementBackend;
using testsupport::Reply;

// Carries the /api/v1 prefix because app.server matches full paths; requestsTo below takes the
// same path without it.
constexpr const char* kCredit = "/api/v1/credit-score/farmers/8/summary";

TEST(FarmerStorefrontPage, TheStorefrontThenTheCreditSummary) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  // Stored under 8, the id in the route opened below and in the credit path.
  backend.storefronts[8] = testing::sampleStorefront();
  app.server.onJson("GET", kCredit, testing::sampleCreditSummary());
  app.go("/storefront/8");
  app.waitFor("Layers since 2019");
  app.tester.expectText("Verified");
  app.tester.expectText("Reputation 4.3");
  app.tester.expectText(" 4.5 (12 reviews)");
  app.tester.expectText("Credit score · A");
  app.tester.expectText("Fresh today");
  app.tester.expectText("Update");
  app.tester.expectText("3500 / tray · 40 available · ★ 4.7");
  app.tester.expectText("1200.5 / bag · 10 available");
  EXPECT_EQ(app.requestsTo("GET", "/engagement/storefront/8"), 1u);
  EXPECT_EQ(app.requestsTo("GET", "/credit-score/farmers/8/summary"), 1u);
  app.tester.tap(byText("Trays ready at noon"));
  app.waitFor("Farm update");
  // The dialog with the farm update is closed before the window is resized and the product behind
  // it is tapped.
  app.tester.tap(byText("Close"));
  app.settle();
  app.tester.setWindowSize({800, 600});
  app.settle();
  EXPECT_EQ(app.requestsTo("GET", "/engagement/storefront/8"), 1u);  // a resize asks nothing
  // The product's name leads to its page by its id in the sample, 31.
  app.tester.tap(byText("Eggs"));
  app.settle();
  EXPECT_EQ(app.router().location(), "/marketplace/products/31");
}

// Starts from the full sample and changes a few keys per case, so that a difference on the page
// can only come from those keys.
TEST(FarmerStorefrontPage, LinesShowOnlyWhatTheAnswerHolds) {
  struct Case {
    // Keys laid over the sample answer. Null is a marker that removes the key; it is not sent as
    // null.
    json change;
    std::vector<std::string> shown;
    // Matched as parts of a text, so "reviews)" rules out a rating line with whatever numbers it
    // has.
    std::vector<std::string> notShown;
  };
  // The rating line needs a count above 0: an average of 4 with a count of 0, or with none, shows
  // nothing. An empty reputation object still gets its line with a dash, while a missing one drops
  // it. The text "true" does not make a farmer verified, and an empty list of posts leaves out its
  // heading.
  const std::vector<Case> cases = {
      {{{"rating_summary", {{"count", 0}, {"avg_quality", 4}}}}, {}, {" 4 (0 reviews)"}},
      {{{"rating_summary", {{"avg_quality", 4}}}}, {}, {"reviews)"}},
      {{{"reputation", json::object()}}, {"Reputation —"}, {}},
      {{{"reputation", nullptr}, {"is_verified", "true"}}, {}, {"Reputation", "Verified"}},
      {{{"products", nullptr}, {"active_posts", json::array()}}, {"No products listed"}, {"Fresh today"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change.dump());
    testsupport::AppHarness app("customer");
    EngagementBackend backend(app);
    json answer = testing::sampleStorefront();
    for (const auto& [key, value] : c.change.items()) {
      if (value.is_null())
        answer.erase(key);
      else
        answer[key] = value;
    }
    backend.storefronts[8] = answer;
    app.go("/storefront/8");
    // This heading is there in all the cases, even with no products, so it marks the page as
    // loaded before absences are checked.
    app.waitFor("Products");
    for (const auto& text : c.shown) app.tester.expectText(text);
    for (const auto& text : c.notShown) EXPECT_FALSE(app.tester.exists(engine::byTextContaining(text))) << text;
  }
}

TEST(FarmerStorefrontPage, AFailedCreditSummaryOnlyDropsTheBadge) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.storefronts[8] = testing::sampleStorefront();
  // Only the credit path fails; the storefront itself is answered normally and must still be shown
  // in full.
  app.server.onJson("GET", kCredit, {{"detail", "Server error"}}, 500);
  app.go("/storefront/8");
  app.waitFor("Layers since 2019");
  app.tester.expectText("Reputation 4.3");
  app.tester.expectText("Eggs");
  EXPECT_FALSE(app.tester.exists(engine::byTextContaining("Credit score")));
}

TEST(FarmerStorefrontPage, AStorefrontNotFoundShowsItsTextWithoutRetry) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  // No storefront is seeded for 99, so the back end answers that it is not found. Asking again
  // would not help, hence no retry, and there is no farmer to add either.
  app.go("/storefront/99");
  app.waitFor("Not Found");
  app.tester.expectNoText("Try Again");
  app.tester.expectNoText("Add to favorites");
}

TEST(FarmerStorefrontPage, AddToFavoritesPostsTheFarmerAlone) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.storefronts[8] = testing::sampleStorefront();
  app.go("/storefront/8");
  app.waitFor("Layers since 2019");
  // Two quick taps must end in one request, as the size check below shows.
  app.tester.tapTwice(byTooltip("Add to favorites"));
  app.waitFor("Added to favorites");
  const auto sent = app.sent("POST", "/engagement/favorites");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"farmer_id":8})");
  backend.fail("POST", "/engagement/favorites");
  // Works only if the button takes taps again once the first request is done; the failure is then
  // reported with the server's text.
  app.tester.tap(byTooltip("Add to favorites"));
  app.waitFor("Error: Server error");
}

}  // namespace
}  // namespace hub::engagement
