// The favourites page against the engagement back end.
#include <gtest/gtest.h>

#include "tests/engagement/engagement_fixture.h"

namespace hub::engagement {
namespace {

using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::EngagementBackend;

TEST(FavoritesPage, EachKindReadsAndOpensWhereItsIdsLead) {
  struct Case {
    json favorite;
    const char* title;
    const char* subtitle;
    std::string opens;  // empty: the page stays
  };
  // The product name comes before the farmer name as title, and "Favorite" stands in when both are
  // missing. A farmer_id makes the row a farmer, otherwise it reads as a product. The last case
  // holds the id as the text "8": it still reads as a farmer but leads nowhere, since only integer
  // ids open a page.
  const std::vector<Case> cases = {
      {{{"id", 1}, {"farmer_name", "Chisomo"}, {"product_id", 42}}, "Chisomo", "Product", "/marketplace/products/42"},
      {{{"id", 2}, {"farmer_name", "Tawonga"}, {"farmer_id", 8}}, "Tawonga", "Farmer", "/storefront/8"},
      {{{"id", 3}, {"product_name", "Eggs"}, {"farmer_name", "Tawonga"}, {"product_id", 5}},
       "Eggs",
       "Product",
       "/marketplace/products/5"},
      {{{"id", 4}}, "Favorite", "Product", ""},
      {{{"id", 5}, {"farmer_name", "Alinafe"}, {"farmer_id", "8"}}, "Alinafe", "Farmer", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.favorite.dump());
    testsupport::AppHarness app("customer");
    EngagementBackend backend(app);
    // A single row per run, so that the title finds one card.
    backend.favorites = json::array({c.favorite});
    app.go("/engagement/favorites");
    app.waitFor(c.title);
    app.tester.expectText(c.subtitle);
    if (c.opens.empty()) {
      EXPECT_ANY_THROW(app.tester.tap(byText(c.title)));  // the card takes no tap
      continue;
    }
    app.tester.tap(byText(c.title));
    app.settle();
    EXPECT_EQ(app.router().location(), c.opens);
  }
}

TEST(FavoritesPage, RemovingTheLastShowsTheEmptyStateAndAFailureKeepsTheRow) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.favorites =
      json::array({{{"id", 9}, {"product_name", "Eggs"}, {"product_id", 5}}, {{"id", "x"}, {"product_name", "Trays"}}});
  app.go("/engagement/favorites");
  app.waitFor("Eggs");
  EXPECT_EQ(app.tester.count(byTooltip("Remove")), 1);  // "x" is no id that could be sent
  backend.fail("DELETE", "/engagement/favorites/9");
  // The double tap sends one DELETE. Its failure must leave the row in place and cause no reload,
  // so the list has still been asked for only once.
  app.tester.tapTwice(byTooltip("Remove"));
  app.waitFor("Error: Server error");
  EXPECT_EQ(app.requestsTo("DELETE", "/engagement/favorites/9"), 1u);
  app.tester.expectText("Eggs");
  EXPECT_EQ(app.requestsTo("GET", "/engagement/favorites"), 1u);
  backend.heal("DELETE", "/engagement/favorites/9");
  // Takes the "Trays" row out of the back end only; the page still shows it. The empty state can
  // therefore appear only if a successful removal makes the page ask for the list again.
  backend.favorites.erase(1);
  app.tester.tap(byTooltip("Remove"));
  app.waitFor("No favorites yet");
  app.tester.expectText("Save farmers and products you trust for quick access");
}

TEST(FavoritesPage, AFailedLoadShowsTryAgain) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.fail("GET", "/engagement/favorites");
  app.go("/engagement/favorites");
  app.waitFor("Try Again");
  // Healed before the tap, which sends the request at once.
  backend.heal("GET", "/engagement/favorites");
  app.tester.tap(byText("Try Again"));
  app.waitFor("No favorites yet");
}

}  // namespace
}  // namespace hub::engagement
