// The product catalogue: its rules (the query of a load, reading a server
// page, joining the device's listings, the device-side sorts) and the page
// against the fake back end in browse and my-products mode.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/offline/sync_providers.h"
#include "engine/async/main_loop.h"
#include "features/marketplace/data/cart_item.h"
#include "features/marketplace/data/product_catalogue.h"
#include "features/marketplace/data/product_local_repository.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using namespace std::chrono_literals;
using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using nlohmann::json;
using testing::MarketplaceBackend;

// Builds one server listing. `extra` is merged last and key by key at the top level, so a value in
// it replaces the default whole: passing `{"farmer", {{"is_verified", true}}}` also removes the
// default `full_name`.
json listing(std::int64_t id, std::string name, double price, std::int64_t farmer = 8, json extra = json::object()) {
  json p = {{"id", id},
            {"name", std::move(name)},
            {"price_per_unit", price},
            {"unit", "tray"},
            {"quantity_available", 10},
            {"status", "active"},
            {"farmer_id", farmer},
            {"farmer", {{"full_name", "Seller " + std::to_string(farmer)}}}};
  p.update(extra);
  return p;
}

// An entry without a name counts as an empty string, so it still takes a place in the list and an
// order check cannot pass by skipping it.
std::vector<std::string> names(const std::vector<CatalogueEntry>& list) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(p.name.value_or(""));
  return out;
}

// Goes through `fromJson`, so the sorting, filtering and merging tests work on entries as the
// parser makes them, missing keys included. A record the parser refuses throws here, before the
// rule under test runs.
std::vector<CatalogueEntry> entries(const std::vector<json>& records) {
  std::vector<CatalogueEntry> out;
  for (const auto& r : records) out.push_back(CatalogueEntry::fromJson(r));
  return out;
}

// Copies the parameters into an ordered map so tests can look them up by key. The map holds one
// value per key, so a key sent twice would not show.
std::map<std::string, std::string> queryOf(const testsupport::RecordedRequest& r) {
  return {r.queryParams.begin(), r.queryParams.end()};
}

// ---- the rules ----------------------------------------------------------------

TEST(ProductCatalogueRules, AServerPageDropsItemsWithoutIdKeepsOnePerIdAndRefusesTextIds) {
  // Five items with three different faults: no id, a null id, and id 3 given twice with other
  // names. Two entries should remain.
  const json page = {{"items",
                      {{{"id", 3}, {"name", "first"}},
                       {{"name", "no id"}},
                       {{"id", nullptr}, {"name", "null id"}},
                       {{"id", 5}, {"name", "five"}},
                       {{"id", 3}, {"name", "second copy"}}}}};
  // The later copy of id 3 supplies the content but keeps the place of the first one, so "second
  // copy" stands before "five".
  EXPECT_EQ(names(serverCatalogueItems(page)), (std::vector<std::string>{"second copy", "five"}));
  // A missing or null `items` is an empty page, not an error.
  EXPECT_TRUE(serverCatalogueItems(json::object()).empty());
  EXPECT_TRUE(serverCatalogueItems({{"items", nullptr}}).empty());
  // A text id is refused even though it begins with a digit. It throws instead of being dropped
  // like an item without id, so a malformed page cannot look like a short one.
  EXPECT_THROW(serverCatalogueItems({{"items", {{{"id", "7a"}}}}}), std::exception);
  // Items that are not objects throw too.
  EXPECT_THROW(serverCatalogueItems({{"items", {1, 2}}}), std::exception);
  // The second argument is the fallback: a sent total of 45 wins over 5, and 5 is used when the
  // key is absent.
  EXPECT_EQ(catalogueTotal({{"total", 45}}, 5), 45);
  EXPECT_EQ(catalogueTotal(json::object(), 5), 5);
  // The count rounds up at 20 entries a page: 20 fill one page exactly and the 21st opens a
  // second.
  EXPECT_EQ(cataloguePageCount(20), 1);
  EXPECT_EQ(cataloguePageCount(21), 2);
}

// Every case leaves out the id, so one table can cover the fallbacks of all the other fields. The
// two refusals at the end concern the shape of the record and are checked apart.
TEST(ProductCatalogueRules, AnEntryReadsMissingOrNullKeysAsTheTilesFallbacks) {
  struct Case {
    json item;
    std::optional<std::string> name;
    std::string price, quantity, status, seller;
    // Whether a `farmer_credit` was read. Only an object counts, even an empty one; the text "A"
    // gives none.
    bool credit;
  };
  // Each row lists the item, then name, price, quantity, status, seller and credit. A null key
  // must give the same result as an absent one, which the first two rows compare. The last row has
  // both seller names, and `full_name` wins over `name`.
  const Case cases[] = {
      {json::object(), std::nullopt, "0", "", "active", "", false},
      {{{"name", nullptr}, {"price_per_unit", nullptr}, {"status", nullptr}, {"farmer", nullptr}},
       std::nullopt,
       "0",
       "",
       "active",
       "",
       false},
      // Numbers as sent, the price exact, a text price none.
      {{{"name", 5}, {"price_per_unit", 1500.1}, {"quantity_available", 12.0}},
       "5",
       "1500.1",
       "12.0",
       "active",
       "",
       false},
      {{{"price_per_unit", "1500"}, {"status", "pending"}, {"farmer", {{"name", "gv"}}}, {"farmer_credit", "A"}},
       std::nullopt,
       "0",
       "",
       "pending",
       "gv",
       false},
      {{{"farmer", {{"full_name", "Green Valley"}, {"name", "gv"}}}, {"farmer_credit", json::object()}},
       std::nullopt,
       "0",
       "",
       "active",
       "Green Valley",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item.dump());
    const auto e = CatalogueEntry::fromJson(c.item);
    EXPECT_EQ(e.name, c.name);
    // Compared as text, so 1500.1 has to survive exactly; a comparison of doubles would not show a
    // rounding tail in the printed price.
    EXPECT_EQ(e.pricePerUnit.exactText(), c.price);
    // The quantity keeps the form it was sent in: 12.0 stays "12.0", and a missing one is an empty
    // string, not "0".
    EXPECT_EQ(e.quantityText, c.quantity);
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.sellerName, c.seller);
    EXPECT_EQ(e.sellerCredit.has_value(), c.credit);
    EXPECT_FALSE(e.id);
  }
  // An id with a fraction is refused, not cut down to 4, which could point at another product.
  EXPECT_THROW(CatalogueEntry::fromJson({{"id", 4.5}}), std::exception);
  EXPECT_THROW(CatalogueEntry::fromJson(json::array()), std::exception);
}

TEST(ProductCatalogueRules, TheQueryOfEachModeCarriesOnlyItsKeys) {
  // Browse mode sends the trimmed search, the verified flag and the server's name for the sort:
  // `priceHigh` becomes "price_desc".
  CatalogueQuery browse{.page = 2, .search = "  eggs ", .verifiedOnly = true, .sort = MarketplaceSort::priceHigh};
  EXPECT_EQ(
      browse.toQuery(),
      (QueryParameters{
          {"page", "2"}, {"page_size", "20"}, {"search", "eggs"}, {"verified_only", "true"}, {"sort", "price_desc"}}));
  // In my-products mode `verifiedOnly` is set but must not be sent, nor any sort; the seller is
  // named as "me". A search of spaces is empty after trimming, so its key is left out altogether.
  CatalogueQuery mine{.myProducts = true, .categoryId = 4, .search = "   ", .status = "active", .verifiedOnly = true};
  EXPECT_EQ(mine.toQuery(),
            (QueryParameters{
                {"page", "1"}, {"page_size", "20"}, {"farmer_id", "me"}, {"category_id", "4"}, {"status", "active"}}));
}

TEST(ProductCatalogueRules, TheDeviceSortsEachOrder) {
  // The start order matches none of the expected ones, so a sort that did nothing would fail in
  // every case. "date" carries `is_featured` as the text "yes", which must not count as true.
  const std::vector<json> start = {
      {{"name", "banana"}, {"price_per_unit", 30}, {"created_at", "2026-01-02"}},
      {{"name", "Apple"}, {"price_per_unit", 10.5}, {"created_at", "2026-01-01"}, {"is_featured", true}},
      {{"name", "cherry"}, {"price_per_unit", 20}},  // a local entry: no created_at
      {{"name", "date"}, {"price_per_unit", 5}, {"created_at", "2026-01-03"}, {"is_featured", "yes"}},
  };
  // Featured puts Apple first and the rest by newest date. Were "yes" taken as true, "date" would
  // lead, being newer than Apple. Cherry has no `created_at` and comes last in both orders that
  // use the date.
  const std::pair<MarketplaceSort, std::vector<std::string>> cases[] = {
      {MarketplaceSort::featured, {"Apple", "date", "banana", "cherry"}},
      {MarketplaceSort::newest, {"date", "banana", "Apple", "cherry"}},
      {MarketplaceSort::priceLow, {"date", "Apple", "cherry", "banana"}},
      {MarketplaceSort::priceHigh, {"banana", "cherry", "Apple", "date"}},
      {MarketplaceSort::nameAz, {"Apple", "banana", "cherry", "date"}},
  };
  for (const auto& [sort, expected] : cases) {
    // Rebuilt for each case, so the order left by one sort cannot help the next one pass.
    auto list = entries(start);
    sortCatalogue(list, sort);
    EXPECT_EQ(names(list), expected) << sortOption(sort).label;
  }
}

TEST(ProductCatalogueRules, LocalEntriesShowOnTheFirstPageOnlyUnsyncedAndFiltered) {
  // The first two rows have a null id and so are unsynced; the third has server id 7 and must stay
  // out of every result, although its name and status would match.
  const std::vector<json> local = {
      {{"id", nullptr}, {"local_id", "a"}, {"name", "Duck eggs"}, {"status", "draft"}},
      {{"id", nullptr}, {"local_id", "b"}, {"name", "Layers"}, {"description", "Fresh EGGS"}, {"status", "active"}},
      {{"id", 7}, {"local_id", "c"}, {"name", "Synced eggs"}, {"status", "active"}},
  };
  struct Case {
    CatalogueQuery query;
    std::vector<std::string> shown;
  };
  // The search is trimmed, ignores case and looks in the description as well: " eggs " finds
  // Layers through "Fresh EGGS". Page 2 and browse mode show no local rows, whatever the filters
  // hold.
  const Case cases[] = {
      {{.myProducts = true}, {"Duck eggs", "Layers"}},
      {{.page = 2, .myProducts = true}, {}},
      {{.myProducts = true, .search = " eggs "}, {"Duck eggs", "Layers"}},
      {{.myProducts = true, .search = "duck"}, {"Duck eggs"}},
      {{.myProducts = true, .status = "active"}, {"Layers"}},
      {{.myProducts = false}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(names(shownLocalEntries(entries(local), c.query)), c.shown);
  // A local entry whose server id is on the page gives way to the server's copy.
  const auto merged = mergeCatalogue(entries({{{"id", 7}, {"name", "local 7"}}, {{"id", nullptr}, {"name", "draft"}}}),
                                     entries({{{"id", 7}, {"name", "server 7"}}, {{"id", 9}, {"name", "server 9"}}}));
  // Entry 7 appears once, with the server's name. The draft has no id to match, so it stays, ahead
  // of the server's entries.
  EXPECT_EQ(names(merged), (std::vector<std::string>{"draft", "server 7", "server 9"}));
}

// ---- the page -----------------------------------------------------------------

class CatalogueTest : public ::testing::Test {
 protected:
  // The queries of the catalogue loads so far, one map per request. Tests index into it by load, 0
  // being the one made on opening the page, so they first wait until enough requests have been
  // sent.
  std::vector<std::map<std::string, std::string>> queries(testsupport::AppHarness& app) {
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : app.sent("GET", "/marketplace/products")) out.push_back(queryOf(r));
    return out;
  }
};

TEST_F(CatalogueTest, EachViewerAndModeSendsItsOwnQuery) {
  struct Case {
    std::string role, location;
    bool verified, farmerMe, sort;
    std::string title;
  };
  // Only the customer starts with verified sellers alone. The farmer's own list sends `farmer_id`
  // and leaves the sort out.
  const Case cases[] = {{"customer", "/marketplace", true, false, true, "Marketplace"},
                        {"farmer", "/marketplace", false, false, true, "Marketplace"},
                        {"farmer", "/marketplace?my_products=true", false, true, false, "My products"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role + " " + c.location);
    testsupport::AppHarness app(c.role);
    MarketplaceBackend backend(app);
    app.go(c.location);
    // Needed before `front()` below, which has no element to return until a load has been sent.
    app.waitForRequests("GET", "/marketplace/products");
    app.tester.expectText(c.title);
    const auto q = queries(app).front();
    EXPECT_EQ(q.at("page"), "1");
    EXPECT_EQ(q.at("page_size"), "20");
    // An absent key reads as an empty string, so one comparison checks both that the key is there
    // when wanted and that it is missing otherwise.
    EXPECT_EQ(q.count("verified_only") ? q.at("verified_only") : "", c.verified ? "true" : "");
    EXPECT_EQ(q.count("farmer_id") ? q.at("farmer_id") : "", c.farmerMe ? "me" : "");
    EXPECT_EQ(q.count("sort") ? q.at("sort") : "", c.sort ? "featured" : "");
  }
}

TEST_F(CatalogueTest, SearchOfSpacesSendsNoSearchAndAWordIsSentTrimmed) {
  testsupport::AppHarness app("farmer");
  MarketplaceBackend backend(app);
  backend.products = {listing(1, "Tray of eggs", 1500)};
  app.go("/marketplace");
  app.waitFor("1 listing");
  app.tester.enterText(byFieldLabel("Search products, farmers…"), "   ");
  app.tester.submit(byFieldLabel("Search products, farmers…"));
  // The number is the total since the app started: one load on opening, one for the spaces.
  // Waiting here before typing again keeps each query at a known index.
  app.waitForRequests("GET", "/marketplace/products", 2);
  app.tester.enterText(byFieldLabel("Search products, farmers…"), " eggs ");
  app.tester.submit(byFieldLabel("Search products, farmers…"));
  app.waitForRequests("GET", "/marketplace/products", 3);
  const auto q = queries(app);
  // The blank search still loads, but without the key. Index 0 is the opening load.
  EXPECT_EQ(q[1].count("search"), 0u);
  EXPECT_EQ(q[2].at("search"), "eggs");
}

TEST_F(CatalogueTest, ASortReordersAtOnceAndReachesTheServerWithTheNextPage) {
  testsupport::AppHarness app("farmer");
  MarketplaceBackend backend(app);
  // Prices rise with the number, from 101 to 121, and the 21st listing falls on the second page.
  // This lets the test tell a sort of the loaded page from a sort of the whole catalogue.
  for (int i = 1; i <= 21; ++i) backend.products.push_back(listing(i, "Item " + std::to_string(i), 100 + i));
  app.go("/marketplace");
  app.waitFor("21 listings");
  // Returns the first visible text that starts with "Item ", or an empty string when no tile is
  // shown, so the checks below fail instead of reading a wrong text.
  auto firstShown = [&] {
    for (const auto& t : app.tester.visibleTexts())
      if (t.rfind("Item ", 0) == 0) return t;
    return std::string();
  };
  EXPECT_EQ(firstShown(), "Item 1");
  app.tester.select(byText("Featured first"), "Price: high to low");
  app.settle();
  EXPECT_EQ(firstShown(), "Item 20");  // the page's dearest, without asking the server
  // Still the opening load only. Item 21, at 121, is dearer than Item 20 at 120 but has not been
  // loaded, so it cannot lead the list yet.
  EXPECT_EQ(app.requestsTo("GET", "/marketplace/products"), 1u);
  app.tester.expectText("Page 1 of 2");
  EXPECT_FALSE(app.tester.isEnabled(byTooltip("Previous page")));
  app.tester.tap(byTooltip("Next page"));
  app.waitForRequests("GET", "/marketplace/products", 2);
  // The sort chosen on the device goes out with the next page, so the server cuts its pages in
  // that order from here on.
  EXPECT_EQ(queries(app)[1].at("sort"), "price_desc");
  EXPECT_EQ(queries(app)[1].at("page"), "2");
  app.waitFor("Page 2 of 2");
  EXPECT_TRUE(app.tester.isEnabled(byTooltip("Previous page")));
  EXPECT_FALSE(app.tester.isEnabled(byTooltip("Next page")));
}

TEST_F(CatalogueTest, TheCountLineAndThePagerFollowTheTotal) {
  struct Case {
    // Empty means the server's answer has no `total` key at all, which is a different case from a
    // total of 0.
    std::optional<std::int64_t> total;
    int products;
    std::string count;
    bool pager;
  };
  // The pager depends on the total, not on the tiles: 45 with 5 items has one, 20 with 20 has
  // none. Without a total, or with 0 beside 3 items, the line counts the items shown.
  const Case cases[] = {{20, 20, "20 listings", false},
                        {21, 20, "21 listings", true},
                        {45, 5, "45 listings", true},
                        {std::nullopt, 1, "1 listing", false},
                        {0, 3, "3 listings", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    testsupport::AppHarness app("customer");
    MarketplaceBackend backend(app);
    // The customer's load asks for verified sellers only, so each farmer is marked verified here
    // to belong in the answer.
    for (int i = 1; i <= c.products; ++i)
      backend.products.push_back(listing(i, "P" + std::to_string(i), 10, 8, {{"farmer", {{"is_verified", true}}}}));
    // Without a total the whole answer is set by hand, holding nothing but `items`.
    if (c.total)
      backend.productsTotal = c.total;
    else
      backend.productsAnswer = json{{"items", backend.products}};
    app.go("/marketplace");
    app.waitFor(c.count);
    EXPECT_EQ(app.tester.exists(byTextContaining("Page 1 of")), c.pager);
    if (c.pager) {
      EXPECT_TRUE(app.tester.isEnabled(byTooltip("Next page")));
    }
  }
}

TEST_F(CatalogueTest, ItemsWithoutIdAreLeftOutAndARepeatedIdShowsOnceInTheFirstPlace) {
  testsupport::AppHarness app("farmer");
  MarketplaceBackend backend(app);
  backend.productsAnswer = json{{"items",
                                 {listing(4, "Old name", 10),
                                  {{"name", "Nameless draft"}},
                                  listing(5, "Broilers", 12),
                                  listing(4, "New name", 10)}},
                                {"total", 3}};
  app.go("/marketplace");
  // The line repeats the server's total of 3, although only two tiles are left once the nameless
  // item and the repeated id are gone.
  app.waitFor("3 listings");
  EXPECT_FALSE(app.tester.exists(byText("Nameless draft")));
  EXPECT_FALSE(app.tester.exists(byText("Old name")));
  // The later copy of listing 4 stands left of Broilers, in the place of the first copy, although
  // it came after Broilers in the answer.
  EXPECT_LT(app.tester.rectOf(byText("New name")).x, app.tester.rectOf(byText("Broilers")).x);
  // A text id fails the page as a whole.
  backend.productsAnswer = json{{"items", {listing(4, "Eggs", 10), {{"id", "x9"}, {"name", "Bad"}}}}};
  // The refresh asks again and now gets a good listing next to a bad one; the good one does not
  // save the page.
  app.tester.pullToRefresh(byText("New name"));
  app.waitFor("Failed to load products");
  app.tester.expectText("Try Again");
}

TEST_F(CatalogueTest, ClearFiltersTurnsVerifiedOnEvenForAFarmer) {
  testsupport::AppHarness app("farmer");
  MarketplaceBackend backend(app);
  app.go("/marketplace");
  // The fake back end has no products, so the empty state appears, and with it the button this
  // test needs.
  app.waitFor("No products match your search");
  app.tester.tap(byText("Clear filters"));
  app.waitForRequests("GET", "/marketplace/products", 2);
  EXPECT_EQ(queries(app)[0].count("verified_only"), 0u);
  // Clearing goes back to one fixed set of filters, not to the farmer's own starting set, which
  // had no `verified_only`.
  EXPECT_EQ(queries(app)[1].at("verified_only"), "true");
}

TEST_F(CatalogueTest, TheFilterSheetWritesAtOnceAndLoadsOnlyOnApply) {
  testsupport::AppHarness app("customer");
  MarketplaceBackend backend(app);
  backend.categories = {{{"id", 3}, {"name", "Eggs"}}, {{"id", 6}, {"name", "Broilers"}}};
  // The listing has category 3 and a verified seller, so it still matches after the filters are
  // applied and the page does not turn empty.
  backend.products = {listing(1, "Tray", 10, 8, {{"category_id", 3}, {"farmer", {{"is_verified", true}}}})};
  app.go("/marketplace");
  app.waitFor("1 listing");
  app.tester.tap(byTooltip("Filters").first());
  app.waitFor("Refine what you see in the market");
  app.tester.select(byFieldLabel("Category"), "Eggs");
  app.tester.select(byFieldLabel("Listing status"), "Active only");
  // The two choices above have sent nothing yet; this tap makes the second load, which carries
  // both of them.
  app.tester.tap(byText("Apply"));
  app.waitForRequests("GET", "/marketplace/products", 2);
  const auto q = queries(app)[1];
  EXPECT_EQ(q.at("category_id"), "3");
  EXPECT_EQ(q.at("status"), "active");
  app.waitFor("1 listing");
  // The active filters as removable chips, and the filters button's count.
  app.tester.expectText("active");
  // Category and status make two.
  app.tester.expectText("2");
  // Closing the sheet another way loads nothing; its choices wait for the next load.
  app.tester.tap(byTooltip("Filters").first());
  app.waitFor("Clear all");
  app.tester.tap(byText("Clear all"));
  app.tester.back();
  app.settle();
  // The count stays at two after clearing and going back. Settling first gives a stray load the
  // time to show up here.
  EXPECT_EQ(app.requestsTo("GET", "/marketplace/products"), 2u);
}

TEST_F(CatalogueTest, TheCartButtonCountsLinesUpTo99) {
  // One value for each form of the badge: none for an empty cart, the exact number, and the capped
  // "99+".
  for (int lines : {0, 3, 120}) {
    SCOPED_TRACE(lines);
    testsupport::AppHarness app("customer");
    MarketplaceBackend backend(app);
    for (int i = 1; i <= lines; ++i)
      backend.cart(1).push_back(
          json::parse(CartItem{.productId = i, .productName = "P", .quantity = 1, .sellerId = 8}.toJson().dump()));
    app.go("/marketplace");
    app.waitForRequests("GET", "/engagement/cart");
    // With no listings on the page, no tile can supply a "3" that the check below would take for
    // the badge.
    app.waitFor("No products match your search");
    EXPECT_EQ(app.tester.exists(byText("99+")), lines == 120);
    EXPECT_EQ(app.tester.exists(byText("3")), lines == 3);
  }
}

TEST_F(CatalogueTest, OnlyTheLatestLoadDecidesWhatIsShown) {
  testsupport::AppHarness app("farmer");
  MarketplaceBackend backend(app);
  backend.products = {listing(1, "Duck eggs", 10), listing(2, "Layers", 20)};
  app.go("/marketplace");
  app.waitFor("2 listings");
  // A slow load of everything, then a quick search: the search's answer
  // arrives first and the older one, coming later, is dropped.
  backend.productsDelay = [](const testsupport::RecordedRequest& r) { return r.queryParam("search") ? 0ms : 700ms; };
  // Starts the slow load: the search is still empty, so the delay rule above holds its answer back
  // for 700 ms.
  app.tester.tap(byTooltip("Search"));
  app.tester.enterText(byFieldLabel("Search products, farmers…"), "duck");
  app.tester.submit(byFieldLabel("Search products, farmers…"));
  app.waitFor("1 listing");
  // The slow answer comes and goes.
  const auto later = std::chrono::steady_clock::now() + 900ms;
  // 900 ms is longer than the 700 ms delay, so the old answer has arrived before the checks.
  // Checking earlier would pass even if late answers were accepted.
  app.tester.pumpUntil([&] { return std::chrono::steady_clock::now() > later; }, 2s);
  app.settle();
  // Had the older answer been taken, the line would be back at "2 listings" and Layers would show
  // again.
  app.tester.expectText("1 listing");
  EXPECT_FALSE(app.tester.exists(byText("Layers")));
}

// ---- my products ---------------------------------------------------------------

class MyProductsTest : public ::testing::Test {
 protected:
  // With a local database and no sync of its own accord, the rows a test saves stay unsent until
  // it asks for a pass. `app` must stay declared before `backend`, which is built from it.
  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  MarketplaceBackend backend{app};

  // Saves a product on the device and waits for the write, so the row exists before the page
  // opens. The returned local id lets a test change the row directly in the database.
  std::string createLocal(const std::string& name) {
    auto made = engine::runUntilComplete(offline::ProductLocalRepository().createProduct(
        name, std::nullopt, DecimalAmount::fromInteger(900), 4, "kg", 1, std::nullopt));
    return made.id;
  }
};

TEST_F(MyProductsTest, UnsyncedLocalRowsShowOnceOnTheFirstPageAndFollowTheFilters) {
  createLocal("Offline duck eggs");
  const std::string synced = createLocal("Synced layers");
  // The synced row is the server's listing 30, which the server pages second.
  app.sql("UPDATE products SET server_id = 30, sync_status = 'synced' WHERE id = ?", {synced});
  for (int i = 1; i <= 20; ++i) backend.products.push_back(listing(i, "Server " + std::to_string(i), 100, 1));
  // The 21st listing, so its server copy is on page 2 while the local row for it already exists on
  // page 1.
  backend.products.push_back(listing(30, "Synced layers", 100, 1));
  app.go("/marketplace?my_products=true");
  app.waitFor("21 listings");  // the server's 21 and the draft, on a page of 20 + 1
  app.tester.expectText("Offline duck eggs");
  app.tester.expectText("Pending sync");
  // The synced row is hidden on page 1 even though its server copy is not on that page; otherwise
  // the product would show once on each page.
  EXPECT_FALSE(app.tester.exists(byText("Synced layers")));
  // Page 2: the server's copy of the synced row, and no local row.
  app.tester.tap(byTooltip("Next page"));
  app.waitFor("Page 2 of 2");
  EXPECT_EQ(app.tester.exists(byText("Synced layers")), true);
  EXPECT_FALSE(app.tester.exists(byText("Offline duck eggs")));
  // Back on page 1, a search and a status filter reach the local row too.
  app.tester.enterText(byFieldLabel("Search products, farmers…"), "layers");
  // Searching from page 2 must start again at page 1. The server's listing 30 matches, and the
  // unsynced row does not.
  app.tester.submit(byFieldLabel("Search products, farmers…"));
  app.waitFor("1 listing");
  app.tester.expectText("Synced layers");
  EXPECT_FALSE(app.tester.exists(byText("Offline duck eggs")));
  app.tester.enterText(byFieldLabel("Search products, farmers…"), "duck");
  app.tester.submit(byFieldLabel("Search products, farmers…"));
  app.waitFor("Offline duck eggs");
  // No server listing contains "duck", so the single listing counted is the local row.
  app.tester.expectText("1 listing");
}

// The pass that sends it turns the listing synced on the open list: nobody
// has to leave the page and come back.
TEST_F(MyProductsTest, AListingSavedOfflineTurnsSyncedOnTheOpenListWhenThePassEnds) {
  createLocal("Offline duck eggs");
  app.go("/marketplace?my_products=true");
  app.waitFor("Pending sync");
  // Detached, so the pass runs while the page stays open. Only the push half is asked for, which
  // is enough to send the saved listing.
  engine::detach(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::pushOnly));
  app.waitUntil([&] { return !app.tester.exists(byText("Pending sync")); });
  app.tester.expectText("Offline duck eggs");
  // One listing, not two: the local row and the server's new copy of it must not both be shown.
  app.tester.expectText("1 listing");
  EXPECT_EQ(app.requestsTo("POST", "/marketplace/products"), 1u);
  EXPECT_EQ(app.router().location(), "/marketplace?my_products=true");
}

TEST_F(MyProductsTest, AnotherAccountsOfflineListingNeverAppears) {
  createLocal("Mine");
  const std::string theirs = createLocal("Theirs");
  // Moves the second row to another account. Both rows were saved on the same device, so only the
  // owner column tells them apart.
  app.sql("UPDATE products SET owner_user_id = 77 WHERE id = ?", {theirs});
  app.go("/marketplace?my_products=true");
  // The other account's row is missing from the count as well as from the list.
  app.waitFor("1 listing");
  app.tester.expectText("Mine");
  EXPECT_FALSE(app.tester.exists(byText("Theirs")));
}

TEST_F(MyProductsTest, AFailedLoadKeepsTheLocalRowsWithoutAnError) {
  createLocal("Offline duck eggs");
  // Every load of the list now fails with 503, so whatever the page shows can only come from the
  // device.
  app.server.onJson("GET", "/api/v1/marketplace/products", {{"detail", "down"}}, 503);
  app.go("/marketplace?my_products=true");
  app.waitFor("Offline duck eggs");
  // In browse mode a failed load replaces the list with this message. Here the local rows are
  // still worth showing, so they stay and are counted.
  EXPECT_FALSE(app.tester.exists(byText("Failed to load products")));
  app.tester.expectText("1 listing");
}

}  // namespace
}  // namespace hub::marketplace
