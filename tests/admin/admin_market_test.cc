// The market page against the console's fake back end: the route's tab and
// filters, the products tab (pager, status pill and chips, menu by status,
// the empty state under the filter bar, deletion, the stock line and the
// thumbnail) and the orders tab (amounts, titles, the status and settlement
// dialogs and their failures, ids that are not integers).

#include <gtest/gtest.h>

#include <atomic>

#include "features/admin/presentation/widgets/console_status_controls.h"
#include "tests/admin/market_backend.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;
using hub::admin::testing::consoleOrder;
using hub::admin::testing::consoleProduct;
using hub::admin::testing::MarketBackend;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// The filter chip reading `label`; the plain text (a pill) reading `text`.
Finder chipLabelled(const std::string& label) {
  // Matches the chip's own label property, so a pill or tab with the same words is not picked up.
  // The lambda keeps its own copy of the label, because the finder may run after the caller's
  // string is gone.
  return Finder("chip " + label, [label](Element& e) {
    auto* p = dynamic_cast<PrimitiveElement*>(&e);
    return p && p->primitiveKind() == PrimitiveKind::Chip && p->props<ChipProps>().label == label;
  });
}
// The whole text must be equal and must sit in a Text primitive. A chip holds its label in
// ChipProps, so for "Sold_out" this lands on the pill and not on the filter chip.
Finder plainText(const std::string& text) {
  return Finder("text " + text, [text](Element& e) {
    auto* p = dynamic_cast<PrimitiveElement*>(&e);
    return p && p->primitiveKind() == PrimitiveKind::Text && p->props<TextProps>().text == text;
  });
}

// One app and one fake back end per test. Fill the back end's products and orders before calling
// open(), since the page asks for both lists as it opens.
struct MarketScreen {
  explicit MarketScreen(const std::string& role = "admin") : app(role), backend(app) {}
  // Waits for both lists whichever tab the location shows, because the page loads the two
  // together. After this, productLists()[0] and orderLists()[0] are there to be read.
  void open(const std::string& location = "/admin/market") {
    app.go(location);
    app.waitForRequests("GET", "/admin/products");
    app.waitForRequests("GET", "/admin/orders");
    app.settle();
  }
  // Requests in the order they were sent: [0] is the opening load and back() the latest, so the
  // size tells whether an action reloaded the list.
  std::vector<RecordedRequest> productLists() { return app.sent("GET", "/admin/products"); }
  std::vector<RecordedRequest> orderLists() { return app.sent("GET", "/admin/orders"); }
  void showOrders() {
    app.tester.tap(byText("Orders"));
    app.settle();
  }
  // The name is what follows "Actions for " in the tooltip: the title for a product, "order ORD-2"
  // for an order. The menu has to settle open before its entry can be found.
  void menu(const std::string& name, const std::string& entry) {
    app.tester.tap(byTooltip("Actions for " + name));
    app.settle();
    app.tester.tap(byText(entry));
    app.settle();
  }
  // Empty when the text sets no colour of its own. The finder must land on a Text primitive, since
  // TextProps are read from it; plainText guarantees that.
  std::optional<Color> colourOf(const Finder& f) { return app.tester.primitive(f).props<TextProps>().style.color; }

  // Must stay above backend: members are built in the order declared, and backend's constructor
  // takes the app. They are destroyed in reverse, so backend goes first.
  AdminApp app;
  MarketBackend backend;
};

// A status in the location filters just the tab that is opened; the other list is asked for
// without one. With tab=orders&status=delivered the orders request carries "delivered" and the
// products request has no status at all.
TEST(AdminMarket, TheRouteChoosesTheTabAndItsFilter) {
  struct Case {
    const char* location;
    bool ordersShown;
    // No value means the parameter must be missing from the query; an empty status= would fail the
    // comparison.
    std::optional<std::string> productStatus, orderStatus;
    const char* selectedChip;  // on the tab shown
  };
  const Case cases[] = {
      {"/admin/market", false, std::nullopt, std::nullopt, "All"},
      {"/admin/market?tab=orders", true, std::nullopt, std::nullopt, "All"},
      {"/admin/market?status=pending", false, "pending", std::nullopt, "Pending"},
      {"/admin/market?tab=products&status=active", false, "active", std::nullopt, "Active"},
      {"/admin/market?tab=orders&status=delivered", true, std::nullopt, "delivered", "Delivered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    // A new screen for each case, so that the request at [0] and the counts of one below belong to
    // this location alone.
    MarketScreen screen;
    screen.backend.products = {consoleProduct(1, "pending"), consoleProduct(2, "active")};
    screen.backend.orders = {consoleOrder(1, "delivered")};
    screen.open(c.location);
    EXPECT_EQ(screen.productLists()[0].queryParam("status"), c.productStatus);
    EXPECT_EQ(screen.orderLists()[0].queryParam("status"), c.orderStatus);
    EXPECT_EQ(screen.app.tester.isSelected(byText("Orders")), c.ordersShown);
    // The order card is found just when its tab is shown, so this checks the content as well as
    // the tab's selected mark.
    EXPECT_EQ(screen.app.tester.exists(byTextContaining("Order #ORD-1")), c.ordersShown);
    EXPECT_TRUE(screen.app.tester.isSelected(chipLabelled(c.selectedChip)));
    // Switching tabs sends nothing and keeps each tab as it was.
    screen.app.tester.tap(byText(c.ordersShown ? "Products" : "Orders"));
    screen.app.settle();
    screen.app.tester.tap(byText(c.ordersShown ? "Orders" : "Products"));
    screen.app.settle();
    EXPECT_EQ(screen.productLists().size(), 1u);
    EXPECT_EQ(screen.orderLists().size(), 1u);
    EXPECT_TRUE(screen.app.tester.isSelected(chipLabelled(c.selectedChip)));
  }
}

// Only two listings are set up, yet a total of 21 gives two pages: the pager goes by the reported
// total and not by the rows received.
TEST(AdminMarketProducts, PagerPillAndMenuFollowTheListing) {
  MarketScreen screen;
  json unknown = consoleProduct(2, "", "Nameless status");
  // The key is removed, as a missing status is a different case from the empty one passed above.
  // It has to read "Unknown" in grey.
  unknown.erase("status");
  screen.backend.products = {consoleProduct(1, "sold_out", "Eggs"), unknown};
  screen.backend.productsTotal = 21;
  screen.open();
  screen.app.tester.expectText("Page 1 / 2");
  EXPECT_FALSE(screen.app.tester.isEnabled(byTooltip("Previous page")));
  // The pill and the filter chip read the same, the pill in red.
  EXPECT_TRUE(screen.app.tester.exists(chipLabelled("Sold_out")));
  // The chip bar holds a "Sold_out" too, so the colour is read through plainText to be sure it is
  // the pill's.
  EXPECT_EQ(screen.colourOf(plainText("Sold_out")), kStatusRed);
  EXPECT_EQ(screen.colourOf(plainText("Unknown")), kStatusGrey);
  screen.app.tester.tap(byTooltip("Actions for Nameless status"));
  screen.app.settle();
  for (const char* entry : {"View", "Edit", "Delete"}) EXPECT_TRUE(screen.app.tester.exists(byText(entry))) << entry;
  // Approve and Reject belong to a pending listing, as the tests below use them; a listing without
  // a status gets just the three general entries.
  EXPECT_FALSE(screen.app.tester.exists(byText("Approve")));
  EXPECT_FALSE(screen.app.tester.exists(byText("Reject")));
}

// The price keeps the number type it had in the JSON: the integer 2500 reads "2500" and the
// floating 2500.0 reads "2500.0". Rounding or reformatting it on the way would break one of the
// two lines.
TEST(AdminMarketProducts, TheStockLineAndThumbnailAreAsReceived) {
  MarketScreen screen;
  json real = consoleProduct(2, "active", "Broilers");
  real["price_per_unit"] = 2500.0;
  real["product_images"] = json::array({{{"image_url", "/images/broken.png"}}});
  screen.backend.products = {consoleProduct(1, "active", "Eggs"), real};
  screen.open();
  screen.app.tester.expectText("2500 / tray  \u00b7  40 available");
  screen.app.tester.expectText("2500.0 / tray  \u00b7  40 available");
  // No images: the placeholder alone; a picture that fails: the placeholder in its place.
  EXPECT_EQ(screen.app.tester.count(byKind(PrimitiveKind::Image)), 1);
  // The failure is put straight into the image element, so the test does not depend on a real
  // download going wrong.
  screen.app.tester.primitive(byKind(PrimitiveKind::Image)).imageStateChanged(ImageLoadState::Failed);
  screen.app.settle();
  // One placeholder for Eggs, which has no picture, and one that has taken the place of the failed
  // picture of Broilers.
  EXPECT_EQ(screen.app.tester.count(byIcon("image")), 2);
}

TEST(AdminMarketProducts, AFilterWithoutMatchesKeepsTheBarAndAllReloads) {
  MarketScreen screen;
  screen.backend.products = {consoleProduct(1, "active", "Eggs")};
  screen.open();
  // The one listing is active, so this filter comes back empty. The chips must outlive the empty
  // state, or there would be no way back to the other listings.
  screen.app.tester.tap(chipLabelled("Rejected"));
  screen.app.waitFor("No products found");
  EXPECT_EQ(screen.productLists().back().queryParam("status"), "rejected");
  EXPECT_TRUE(screen.app.tester.isSelected(chipLabelled("Rejected")));
  screen.app.tester.tap(chipLabelled("All"));
  screen.app.waitFor("Eggs");
  // Opening, Rejected and All make three: going back to All asks the server again instead of
  // reusing the first answer.
  EXPECT_EQ(screen.productLists().size(), 3u);
  // All is the absence of a filter, so the parameter is left out instead of being sent as "all" or
  // empty.
  EXPECT_FALSE(screen.productLists().back().queryParam("status"));
}

// The answer to Pending is held back until the answer to All has been shown, then let go. The page
// must ignore it, since it belongs to a filter that is no longer chosen.
TEST(AdminMarketProducts, ASlowAnswerToAnEarlierFilterIsDropped) {
  MarketScreen screen;
  screen.backend.products = {consoleProduct(1, "pending", "Eggs"), consoleProduct(2, "active", "Manure")};
  screen.open();
  // Both flags are shared between the test body and the hold callback; being atomic, they may be
  // used from different threads.
  std::atomic<bool> release{false}, answered{false};
  screen.backend.hold = [&](const std::string& method, const RecordedRequest& r) -> std::function<bool()> {
    // A null function means the request is not held. Holding just the pending list lets the later
    // request for All overtake it.
    if (method != "GET" || r.queryParam("status") != "pending") return nullptr;
    // The assignment also yields the value stored, so answered turns true on the same poll that
    // lets the reply go, and not before.
    return [&] { return answered = release.load(); };
  };
  screen.app.tester.tap(chipLabelled("Pending"));
  // The count includes the opening load, so two means the Pending request has left. Tapping All
  // before that would not set up the race.
  screen.app.waitForRequests("GET", "/admin/products", 2);
  screen.app.tester.tap(chipLabelled("All"));
  screen.app.waitForRequests("GET", "/admin/products", 3);
  screen.app.settle();
  release = true;
  screen.app.waitUntil([&] { return answered.load(); });
  // answered tells that the reply was released, not that the page has handled it. Settling gives a
  // late answer the chance to do harm before the checks look.
  screen.app.settle();
  screen.app.settle();
  // Manure is active, so it would be gone from the list if the pending answer had been applied.
  screen.app.tester.expectText("Manure");
  EXPECT_TRUE(screen.app.tester.isSelected(chipLabelled("All")));
  EXPECT_FALSE(screen.app.tester.isSelected(chipLabelled("Pending")));
}

TEST(AdminMarketProducts, DeleteAsksFirstAndSendsOnce) {
  MarketScreen screen;
  screen.backend.products = {consoleProduct(1, "active", "Eggs")};
  screen.open();
  screen.menu("Eggs", "Delete");
  screen.app.tester.expectText("Are you sure you want to delete this product?");
  screen.app.tester.back();  // dismissed: counts as no
  screen.app.settle();
  EXPECT_EQ(screen.app.requestsTo("DELETE", "/admin/products/1"), 0u);
  screen.menu("Eggs", "Delete");
  // The search is kept inside the dialog, so that no other "Delete" on the screen can match. The
  // double tap must still send one request, which the count below checks.
  screen.app.tester.tapTwice(descendant(byKind(PrimitiveKind::Dialog), byText("Delete")));
  screen.app.waitFor("Product deleted successfully");
  EXPECT_EQ(screen.app.requestsTo("DELETE", "/admin/products/1"), 1u);
  screen.app.waitFor("No products found");
}

TEST(AdminMarketProducts, ApprovingSendsAtOnceAndTheListingLeavesThePendingFilter) {
  MarketScreen screen;
  screen.backend.products = {consoleProduct(1, "pending", "Eggs"), consoleProduct(2, "pending", "Broilers")};
  // Opened under the pending filter so that the approved listing has to drop out on reload, while
  // Broilers, still pending, stays.
  screen.open("/admin/market?status=pending");
  screen.menu("Eggs", "Approve");
  screen.app.waitFor("Product approved successfully");
  EXPECT_EQ(screen.app.requestsTo("POST", "/admin/products/1/approve"), 1u);
  screen.app.waitForRequests("GET", "/admin/products", 2);
  screen.app.settle();
  // The second request is the reload after approving; it must carry the filter in use and not fall
  // back to the whole list.
  EXPECT_EQ(screen.productLists()[1].queryParam("status"), "pending");
  EXPECT_FALSE(screen.app.tester.exists(byText("Eggs")));
  screen.app.tester.expectText("Broilers");

  // A failure changes nothing and says why.
  screen.backend.reply = [](const std::string& method, const RecordedRequest&) -> std::optional<Reply> {
    // Just the POST is made to fail. Returning no value leaves a request to the back end's normal
    // answer, so lists would still load.
    if (method == "POST") return Reply::json({{"detail", "Listing locked"}}, 409);
    return std::nullopt;
  };
  screen.menu("Broilers", "Approve");
  screen.app.waitFor("Error: Listing locked");
  screen.app.settle();
  // Still the opening load and the one after the first approval: a failed approval does not
  // reload.
  EXPECT_EQ(screen.productLists().size(), 2u);
}

TEST(AdminMarketProducts, RejectingAsksAReasonAndTheMenuIsBusyUntilTheAnswer) {
  MarketScreen screen;
  screen.backend.products = {consoleProduct(1, "pending", "Eggs")};
  screen.open();
  screen.menu("Eggs", "Reject");
  screen.app.tester.expectText("Reject product listing");
  screen.app.tester.tap(byText("Cancel"));
  screen.app.settle();
  EXPECT_EQ(screen.app.requestsTo("POST", "/admin/products/1/reject"), 0u);

  std::atomic<bool> release{false};
  // Every POST is held until release is set, which keeps the request under way long enough to see
  // the menu busy.
  screen.backend.hold = [&](const std::string& method, const RecordedRequest&) -> std::function<bool()> {
    if (method != "POST") return nullptr;
    return [&] { return release.load(); };
  };
  screen.menu("Eggs", "Reject");
  // The spaces around the reason are deliberate: the body checked below has "Blurry photos"
  // without them.
  screen.app.tester.enterText(byFieldLabel("Reason for rejection"), " Blurry photos ");
  screen.app.tester.tap(descendant(byKind(PrimitiveKind::Dialog), byText("Reject")));
  // The request must have left before the busy state is checked; it is still unanswered at that
  // point.
  screen.app.waitForRequests("POST", "/admin/products/1/reject");
  screen.app.settle();
  EXPECT_TRUE(screen.app.tester.isBusy(byTooltip("Actions for Eggs")));
  release = true;
  screen.app.waitFor("Product rejected");
  EXPECT_EQ(screen.app.sent("POST", "/admin/products/1/reject")[0].json(), json({{"reason", "Blurry photos"}}));
  screen.app.waitForRequests("GET", "/admin/products", 2);
}

TEST(AdminMarketProducts, ReturningFromTheEditPageReloads) {
  MarketScreen screen;
  screen.backend.products = {consoleProduct(1, "active", "Eggs")};
  screen.open();
  screen.menu("Eggs", "Edit");
  screen.app.waitUntil([&] { return screen.app.router().location() == "/marketplace/products/1/edit"; });
  // Leaving for the edit page does not load anything; the second request has to come from the pop
  // below.
  EXPECT_EQ(screen.productLists().size(), 1u);
  screen.app.router().pop();
  screen.app.waitForRequests("GET", "/admin/products", 2);
}

// Amounts with a fraction get two decimals and whole ones get none: 1500.5 reads "1500.50",
// 1500.005 rounds to "1500.01", and a whole amount reads "1500".
TEST(AdminMarketOrders, AmountsTitlesAndStatusesReadAsReceived) {
  MarketScreen screen;
  json fraction = consoleOrder(1, "pending");
  fraction["total_amount"] = 1500.5;
  json whole = consoleOrder(2, "refunded");
  // Without an order number the title falls back to the id, hence "Order #2".
  whole.erase("order_number");
  json rounding = consoleOrder(3, "shipped");
  rounding["total_amount"] = 1500.005;
  rounding.erase("payment_status");
  json textId = consoleOrder(4, "pending");
  textId["id"] = "12a";
  textId.erase("order_number");
  screen.backend.orders = {fraction, whole, rounding, textId};
  screen.open("/admin/market?tab=orders&status=pending");
  EXPECT_EQ(screen.orderLists()[0].queryParam("status"), "pending");
  EXPECT_TRUE(screen.app.tester.isSelected(chipLabelled("Pending")));
  // The opening filter is pending, which leaves out the refunded and shipped orders, so All is
  // needed before their cards can be checked.
  screen.app.tester.tap(chipLabelled("All"));
  screen.app.waitFor("Order #2");
  screen.app.tester.expectText("1500.50");
  screen.app.tester.expectText("1500");
  screen.app.tester.expectText("1500.01");
  // "refunded" is red with the question mark.
  EXPECT_EQ(screen.colourOf(plainText("Refunded")), Color(0xFFC62828));
  // Searching inside the Row that holds this order's title keeps the icon of another card from
  // satisfying the check.
  EXPECT_TRUE(screen.app.tester.exists(
      descendant(ancestor(byText("Order #2"), byKind(PrimitiveKind::Row)).first(), byIcon("help_outline"))));
  screen.app.tester.expectText("Pay: pending \u00b7 Buyer #3 \u00b7 Seller #4");
  // An id that is not an integer: shown, with no menu.
  screen.app.tester.expectText("Order #12a");
  EXPECT_FALSE(screen.app.tester.exists(byTooltip("Actions for order 12a")));
  EXPECT_TRUE(screen.app.tester.exists(byTooltip("Actions for order 2")));
}

TEST(AdminMarketOrders, TheStatusDialogOffersTheSixAndReportsAFailureInPlace) {
  MarketScreen screen;
  screen.backend.orders = {consoleOrder(2, "refunded")};
  screen.open("/admin/market?tab=orders");
  screen.menu("order ORD-2", "Update Status");
  screen.app.tester.expectText("Update Order #ORD-2");
  screen.app.tester.expectText("Current status: REFUNDED");
  const auto& dropdown = screen.app.tester.primitive(byFieldLabel("New Status")).props<DropdownProps>();
  // "refunded" is not one of the six statuses offered, so nothing is preselected, and Update stays
  // disabled until a choice is made.
  EXPECT_EQ(dropdown.selected, -1);
  std::vector<std::string> labels;
  for (const auto& item : dropdown.items) labels.push_back(item.label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Pending", "Confirmed", "Processing", "Shipped", "Delivered", "Cancelled"}));
  EXPECT_FALSE(screen.app.tester.isEnabled(byText("Update")));

  screen.backend.reply = [](const std::string& method, const RecordedRequest&) -> std::optional<Reply> {
    if (method == "POST") return Reply::json({{"detail", "Order is closed"}}, 409);
    return std::nullopt;
  };
  screen.app.tester.select(byFieldLabel("New Status"), "Shipped");
  // Two quick taps must give one request, which the count after the failure confirms.
  screen.app.tester.tapTwice(byText("Update"));
  screen.app.waitFor("Error: Order is closed");
  EXPECT_EQ(screen.app.requestsTo("POST", "/admin/orders/2/override"), 1u);
  screen.app.tester.expectText("Update Order #ORD-2");  // still open

  screen.backend.reply = nullptr;
  // No new selection is made here: the dialog has kept "Shipped" through the failure, so a retry
  // is a single tap.
  screen.app.tester.tap(byText("Update"));
  screen.app.waitFor("Order status updated");
  // The label shown is "Shipped", but the value sent is the lower-case "shipped".
  EXPECT_EQ(screen.app.sent("POST", "/admin/orders/2/override").back().json(), json({{"new_status", "shipped"}}));
  screen.app.waitForRequests("GET", "/admin/orders", 2);
  screen.app.settle();
  screen.app.tester.expectNoText("Update Order #ORD-2");
  EXPECT_TRUE(screen.app.tester.exists(plainText("Shipped")));
}

TEST(AdminMarketOrders, TheSettlementSendsOnlyWhatWasGiven) {
  MarketScreen screen;
  json order = consoleOrder(5, "delivered");
  // With no payment status the card reads "Pay: pending", but the dialog does not take that for a
  // choice: nothing is selected and Save is disabled.
  order.erase("payment_status");
  screen.backend.orders = {order};
  screen.open("/admin/market?tab=orders");
  screen.app.tester.expectText("Pay: pending \u00b7 Buyer #3 \u00b7 Seller #4");
  screen.menu("order ORD-5", "Payment / settlement");
  screen.app.tester.expectText("Payment \u00b7 Order #ORD-5");
  EXPECT_EQ(screen.app.tester.primitive(byFieldLabel("Payment status")).props<DropdownProps>().selected, -1);
  EXPECT_FALSE(screen.app.tester.isEnabled(byText("Save")));

  screen.backend.reply = [](const std::string& method, const RecordedRequest&) -> std::optional<Reply> {
    if (method == "POST") return Reply::json({{"detail", "Ledger closed"}}, 409);
    return std::nullopt;
  };
  screen.app.tester.select(byFieldLabel("Payment status"), "Paid");
  // A method of spaces counts as not given. The body compared below holds the payment status
  // alone, so even an empty payment_method key would fail.
  screen.app.tester.enterText(byFieldLabel("Method (optional)"), "   ");
  screen.app.tester.tap(byText("Save"));
  screen.app.waitFor("Ledger closed");
  // This dialog shows the server's text as it is, unlike the status dialog, which puts "Error: "
  // in front. It too stays open for another try.
  screen.app.tester.expectNoText("Error: Ledger closed");
  screen.app.tester.expectText("Payment \u00b7 Order #ORD-5");

  screen.backend.reply = nullptr;
  screen.app.tester.tap(byText("Save"));
  screen.app.waitFor("Payment updated");
  EXPECT_EQ(screen.app.sent("POST", "/admin/orders/5/settlement").back().json(), json({{"payment_status", "paid"}}));

  // With a method and reference, both go trimmed.
  screen.app.waitForRequests("GET", "/admin/orders", 2);
  screen.app.settle();
  screen.menu("order ORD-5", "Payment / settlement");
  // After the reload the saved status is preselected: index 1 is "Paid", so Save works without
  // choosing again.
  EXPECT_EQ(screen.app.tester.primitive(byFieldLabel("Payment status")).props<DropdownProps>().selected, 1);
  screen.app.tester.enterText(byFieldLabel("Method (optional)"), " cash ");
  screen.app.tester.enterText(byFieldLabel("Reference (optional)"), " R-1 ");
  screen.app.tester.tap(byText("Save"));
  // The third request: one failed, one saved without a method, and this one.
  screen.app.waitForRequests("POST", "/admin/orders/5/settlement", 3);
  EXPECT_EQ(screen.app.sent("POST", "/admin/orders/5/settlement").back().json(),
            json({{"payment_status", "paid"}, {"payment_method", "cash"}, {"payment_reference", "R-1"}}));
}

TEST(AdminMarketOrders, TheDetailPageOpensFromTheCardAndTheListReloadsOnReturn) {
  MarketScreen screen;
  screen.backend.orders = {consoleOrder(6, "pending")};
  screen.open("/admin/market?tab=orders");
  screen.app.tester.tap(byText("Order #ORD-6"));
  screen.app.waitUntil([&] { return screen.app.router().location() == "/admin/orders/6"; });
  // Waits for the detail page to start its own loading before going back, so that the return is
  // from a page really opened.
  screen.app.waitForRequests("GET", "/admin/orders/6/actions");
  screen.app.router().pop();
  screen.app.waitForRequests("GET", "/admin/orders", 2);
}

}  // namespace
