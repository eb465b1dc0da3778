// The purchase in a real window, light and dark, at 1280 × 720 and
// 800 × 600: the cart, each checkout step, the orders list, one order as its
// buyer and as its seller, and the settlement sheet.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/farms/farm_test_support.h"
#include "tests/marketplace/marketplace_fixture.h"
#include "tests/marketplace/marketplace_rows.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace {

using nlohmann::json;

// User ids that tie the data together: the shopper keys the cart and is the buyer of each order,
// the farmer is their seller and keys the payment instructions.
constexpr std::int64_t kShopper = 5, kFarmer = 7;

// Price and quantity are doubles, so fractional prices such as 1200.5 fit. The unit, the minimum
// of 1 and the missing picture are the same for each line.
json cartLine(std::int64_t product, std::string name, double price, double quantity, std::int64_t seller,
              std::string sellerName) {
  return {{"product_id", product},  {"product_name", std::move(name)},
          {"image_url", nullptr},   {"price_per_unit", price},
          {"unit", "tray"},         {"quantity", quantity},
          {"seller_id", seller},    {"seller_name", std::move(sellerName)},
          {"min_order_quantity", 1}};
}

// `total` and `paid` are passed through as given and are not worked out from the items, which are
// the same for each order. The items come to 4 × 4500 + 2.5 × 6500 = 34250, the total given to
// order 42; the other orders carry totals of their own.
json placedOrder(std::int64_t id, std::string status, std::string payment, json total, json paid) {
  return {{"id", id},
          {"order_number", "ORD-" + std::to_string(id)},
          {"status", std::move(status)},
          {"payment_status", std::move(payment)},
          {"buyer_id", kShopper},
          {"seller_id", kFarmer},
          {"buyer_name", "Chikondi Banda"},
          {"total_amount", total},
          {"amount_paid", paid},
          {"created_at", "2026-12-14T09:30:00Z"},
          {"fulfillment_type", "delivery"},
          {"shipping_address", "Area 47, Sector 3, Lilongwe — the blue gate opposite the clinic"},
          {"shipping_phone", "+265 999 123 456"},
          {"notes", "Please call when you are at the gate."},
          {"delivery_fee_pending", true},
          {"items",
           {{{"product_id", 8},
             {"product_name", "Tray of large eggs"},
             {"quantity", 4},
             {"unit", "tray"},
             {"unit_price", 4500},
             {"total_price", 18000}},
            {{"product_id", 9},
             {"product_name", "Broiler chickens, dressed"},
             {"quantity", 2.5},
             {"unit", "bird"},
             {"unit_price", 6500},
             {"total_price", 16250}}}}};
}

class MarketplaceOrdersGtk : public ::testing::Test {
 protected:
  testsupport::AppHarness app{"customer"};
  // Built from `app`, so it has to stay declared after it.
  hub::marketplace::testing::MarketplaceBackend backend{app};

  void SetUp() override {
    app.useRealClock();
    backend.pickupLocations = {{{"id", 31}, {"label", "Farm gate"}, {"address", "Dedza road, km 12"}}};
    backend.paymentMethods[kFarmer] = "Airtel Money 0999 123 456 or cash on pickup";
    // One order for each payment state: 42 is partly paid, with 34250 - 10000 = 24250 still due,
    // 43 is unpaid and 44 is paid in full.
    backend.orders = {placedOrder(42, "confirmed", "partial", 34250, 10000),
                      placedOrder(43, "pending", "pending", 9000, 0),
                      placedOrder(44, "delivered", "paid", 18000, 18000)};
    // Extra data for order 42, keyed by order id as the ratings below are.
    backend.contexts[42] = {
        {"reorder", {{"items", {1}}}}, {"crm_prompt", {{"buyer_name", "Chikondi Banda"}}}, {"chat_room_id", 77}};
    // Order 44 is the delivered one, and the "Your rating" shot depends on this entry.
    backend.ratings[44] = {{"quality_score", 5}, {"delivery_score", 4}, {"communication_score", 5}};
    // Two sellers share the cart: the first two lines are the farmer's, 18000 and 30012.5, and the
    // third is seller 11's at 38000. The cart shot waits for that second seller's name, so it is
    // taken once both groups are there.
    backend.carts[kShopper] = {cartLine(8, "Tray of large eggs", 4500, 4, kFarmer, "Green Valley Farm"),
                               cartLine(12, "Kienyeji chicks", 1200.5, 25, kFarmer, "Green Valley Farm"),
                               cartLine(20, "Layer mash 50 kg", 38000, 1, 11, "Dedza Feeds")};
  }

  // The sign-in lasts until the next call, so each shot is taken as whoever was signed in last.
  void as(std::int64_t user, const std::string& role) { backend.signInAs(user, role); }

  void shoot(const std::string& location, gtk_tests::Shot shot) {
    gtk_tests::shootRoute(app, hub::marketplace::testing::marketplaceRows(), location, shot);
  }

  // Static, so that the capture-free lambdas given as `.act` can call it. `next` should be a label
  // that is not there before the press, otherwise the wait proves nothing.
  static void press(gtk_tests::Window& w, const std::string& button, const std::string& next) {
    GtkWidget* b = gtk_tests::findPushButton(w.window(), button);
    ASSERT_TRUE(b) << button;
    ASSERT_TRUE(gtk_tests::pressAccessibly(b)) << button;
    gtk_tests::waitForLabel(w, next);
  }

  // The end of the page's scrolling body, where the later sections are.
  static void scrollToEnd(gtk_tests::Window& w) {
    // The height test passes over small scrollers, so that the page's body is found instead.
    GtkWidget* scroller = gtk_tests::findWidget(
        w.window(), [](GtkWidget* x) { return GTK_IS_SCROLLED_WINDOW(x) && gtk_widget_get_allocated_height(x) > 100; });
    ASSERT_TRUE(scroller);
    GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
    // Scrolling can change the layout and with it the upper bound, so the second pass reads the
    // bound again and goes to the new end.
    for (int pass = 0; pass < 2; ++pass) {
      // GTK clamps the value to the upper bound less the page size: with an upper bound of 2000
      // and a page of 600 it lands on 1400, the last full page.
      gtk_adjustment_set_value(a, gtk_adjustment_get_upper(a));
      for (int i = 0; i < 4; ++i) w.settle();
    }
  }
};

TEST_F(MarketplaceOrdersGtk, CartCheckoutAndOrders) {
  for (bool dark : {false, true}) {
    // Needed in each round, because the first theme ends signed in as the farmer.
    as(kShopper, "customer");
    shoot("/marketplace/cart", {.name = "cart", .dark = dark, .ready = "Dedza Feeds"});
    shoot("/marketplace/checkout", {.name = "checkout_cart", .dark = dark, .ready = "Order total"});
    shoot("/marketplace/checkout",
          {.name = "checkout_fulfillment", .dark = dark, .ready = "Order total", .act = [](gtk_tests::Window& w) {
             press(w, "Continue", "Fulfillment by seller");
           }});
    // Starts from the cart step again, as its ready label shows, so it takes two presses to reach
    // settlement: one to the pickup places and one to the payment step.
    shoot("/marketplace/checkout",
          {.name = "checkout_settlement", .dark = dark, .ready = "Order total", .act = [](gtk_tests::Window& w) {
             press(w, "Continue", "Farm gate");
             press(w, "Continue", "Pay the farmer directly");
           }});
    shoot("/marketplace/orders", {.name = "orders_list", .dark = dark, .ready = "ORD-43"});
    shoot("/marketplace/orders/42", {.name = "order_detail_buyer", .dark = dark, .ready = "Amount due to farmer"});
    // Order 42 is now seen from the other side; the delivery fee the seller is asked to set is
    // still pending in its data.
    as(kFarmer, "farmer");
    shoot("/marketplace/orders/42", {.name = "order_detail_seller", .dark = dark, .ready = "Set delivery fee"});
    shoot("/marketplace/orders/42",
          {.name = "order_detail_seller_end", .dark = dark, .ready = "Set delivery fee", .act = scrollToEnd});
    shoot("/marketplace/orders/44",
          {.name = "order_detail_rated_end", .dark = dark, .ready = "Your rating", .act = scrollToEnd});
    // The amount field belongs to the partial choice, so the sheet is first opened on the full
    // balance and then switched before the picture is taken.
    shoot(
        "/marketplace/orders/42",
        {.name = "settlement_sheet", .dark = dark, .ready = "Record payment received", .act = [](gtk_tests::Window& w) {
           press(w, "Record payment received", "Full balance");
           press(w, "Partial", "Amount received (MWK)");
         }});
  }
}

// The receipt photo goes up under the type its bytes name, which a back end
// that checks types accepts.
TEST_F(MarketplaceOrdersGtk, AReceiptPhotoGoesUpAsTheImageItIs) {
  as(kFarmer, "farmer");
  hub::farms_test::FileSelector files;
  // The file holds real PNG bytes, so the name and the content agree on the type the upload should
  // declare.
  files.picks = {hub::farms_test::writeFile(hub::farms_test::scratchFolder("receipts"), "receipt.png",
                                            hub::farms_test::pngBytes())};
  // Answers the upload with a JSON object holding a `url`, whatever was sent; the request itself
  // is examined further down.
  backend.uploadAnswer = [](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"url", "https://cdn.example/receipt.png"}});
  };
  shoot("/marketplace/orders/42",
        {.name = "settlement_receipt", .ready = "Record payment received", .act = [this](gtk_tests::Window& w) {
           press(w, "Record payment received", "Full balance");
           // The awaited label is the button's own, so this wait does not show that the upload has
           // begun. The loop below does that.
           press(w, "Upload receipt photo", "Upload receipt photo");
           // Ends as soon as the request is recorded, or after 300 rounds, which is at least 3
           // seconds of sleeping. Running out is not reported here; the count check after the shot
           // catches it.
           for (int i = 0; i < 300 && app.sent("POST", "/upload/image").empty(); ++i) {
             w.settle();
             g_usleep(10'000);
           }
         }});
  const auto uploads = app.sent("POST", "/upload/image");
  ASSERT_EQ(uploads.size(), 1u);
  const std::string& body = uploads[0].body;
  // The body is multipart, so the picture's part is found by its file name.
  const auto part = body.find("filename=\"receipt.png\"");
  // Prints the first 300 characters at most, since the rest of the body may be picture bytes.
  ASSERT_NE(part, std::string::npos) << body.substr(0, 300);
  // Cuts from the file name to the blank line that ends the part's headers. The picture bytes and
  // the headers of other parts stay out, so a type declared elsewhere in the body cannot satisfy
  // the check.
  const std::string head = body.substr(part, body.find("\r\n\r\n", part) - part);
  EXPECT_NE(head.find("Content-Type: image/png"), std::string::npos) << head;
}

}  // namespace
