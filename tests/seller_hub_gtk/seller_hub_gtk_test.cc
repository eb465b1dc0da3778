/*
 * Takes light and dark screenshots of the seller's marketplace screens, run against a back end
 * filled with fixed data. SetUp fills that data before each test; the tests then walk a list of
 * routes, and shoot hands each one to the shared screenshot helper with a text to look for. Many
 * of those texts come straight from the data, so a changed order number or product name in SetUp
 * must be changed in the tests too.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "features/seller_tools/presentation/pages/seller_command_center_page.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/marketplace/marketplace_rows.h"
#include "tests/marketplace/seller_hub_backend.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::marketplace {
namespace {

using nlohmann::json;
using seller_tools::SellerCommandCenterPage;

// gtest builds a new fixture for each test, so the two tests share no application or back end.
// Within one test the light and dark passes do share them, and whatever one screen leaves behind
// is there for the next.
class SellerHubGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    // The figures include a zero count and a revenue with a fraction, so both cases reach the hub
    // page.
    backend.dashboard = {
        {"pending_orders", 4},
        {"unsettled_orders", 2},
        {"low_stock_products", 1},
        {"pending_approval_products", 0},
        {"crm_follow_ups_due", 3},
        {"crm_pipeline_open", 6},
        {"week_order_count", 12},
        {"week_recorded_revenue", 1234567.4},
        {"open_ar_balance", 45000},
        {"active_listing_boosts", 1},
        {"pending_offers", 2},
        {"buyers_to_save",
         json::array({{{"order_id", 9}, {"buyer_name", "Chikondi Banda"}, {"order_number", "ORD-0009"}}})}};
    // One row points to an order and the other to a chat room. The chat title holds literal tags,
    // which would turn into bold text if a label took it as markup.
    backend.inbox = json::array(
        {{{"type", "order"}, {"title", "New order ORD-0012"}, {"subtitle", "3 trays · pickup"}, {"order_id", 12}},
         {{"type", "chat"}, {"title", "<b>Chat with Ann</b>"}, {"subtitle", "Is the price firm?"}, {"room_id", 5}}});
    // The first order is partly paid, 18500 less 5000, leaving 13500. The second has no order
    // number, buyer or paid amount, so the page also has to cope with a sparse row.
    backend.unsettled = json::array({{{"id", 41},
                                      {"order_number", "ORD-0041"},
                                      {"total_amount", 18500},
                                      {"amount_paid", 5000},
                                      {"buyer_name", "Chikondi Banda"},
                                      {"status", "delivered"}},
                                     {{"id", 42}, {"total_amount", 3200}, {"status", "delivered"}}});
    // These window times carry no zone offset, unlike the boost times below, which end in Z.
    backend.settings = {
        {"payment_methods_text", "Cash on pickup, Airtel Money 0991 234 567, National Bank transfer"},
        {"delivery_fee_text", "MWK 2,000 within Blantyre city"},
        {"instructions", "Call 30 minutes before you come. Bring your own trays if you can."},
        {"pickup_windows",
         json::array(
             {{{"label", "Weekday mornings"}, {"start", "2026-12-14T07:00:00"}, {"end", "2026-12-14T10:00:00"}},
              {{"label", "Saturday market"}, {"start", "2026-12-19T08:00:00"}, {"end", "2026-12-19T13:00:00"}}})}};
    // The first location leaves is_active out and the second sets it to false, which covers both
    // the default and the inactive case.
    backend.pickupLocations = {
        {{"id", 31}, {"label", "Farm gate"}, {"address", "Chileka road, plot 12, Blantyre"}},
        {{"id", 32}, {"label", "Limbe market stall"}, {"address", "Stall 44, Limbe market"}, {"is_active", false}}};
    // A delivery with an address, a pickup with a slot, and a row with nothing but an id, under
    // the key id instead of order_id. The pickup slot at 08:00 falls inside the 07:00 to 10:00
    // weekday window above.
    backend.runSheet = json::array({{{"order_id", 12},
                                     {"order_number", "ORD-0012"},
                                     {"fulfillment_type", "delivery"},
                                     {"shipping_address", "Area 47, sector 3, Lilongwe"},
                                     {"total_amount", 12500}},
                                    {{"order_id", 13},
                                     {"order_number", "ORD-0013"},
                                     {"fulfillment_type", "pickup"},
                                     {"pickup_slot_start", "2026-12-14T08:00:00"},
                                     {"total_amount", 4800}},
                                    {{"id", 14}}});
    backend.boosts = {{"active_boosts", json::array({{{"product_id", 4},
                                                      {"product_name", "Tray of large eggs"},
                                                      {"featured_until", "2026-12-21T15:05:00Z"},
                                                      {"source", "daily_spin"}}})}};
    // Product 4 is the boosted one and repeats the end time given in boosts; product 5 has no
    // boost. The offers below refer to the same two ids.
    backend.products = {{{"id", 4},
                         {"name", "Tray of large eggs"},
                         {"farmer_id", 1},
                         {"status", "active"},
                         {"is_featured", true},
                         {"featured_until", "2026-12-21T15:05:00Z"}},
                        {{"id", 5}, {"name", "Broiler chickens, dressed"}, {"farmer_id", 1}, {"status", "active"}}};
    // A countered offer carries both prices, 1234.5 offered and 1500 asked in return, while the
    // pending one has no counter price and no seller name.
    backend.offers = {{{"id", 1},
                       {"product_id", 4},
                       {"product_name", "Tray of large eggs"},
                       {"status", "countered"},
                       {"quantity", 3},
                       {"offered_price_per_unit", 1234.5},
                       {"counter_price_per_unit", 1500},
                       {"seller_name", "Green Valley Farm"},
                       {"buyer_name", "Chikondi Banda"}},
                      {{"id", 2},
                       {"product_id", 5},
                       {"product_name", "Broiler chickens, dressed"},
                       {"status", "pending"},
                       {"quantity", 10},
                       {"offered_price_per_unit", 6500},
                       {"buyer_name", "Ann Phiri"}}};
  }

  // Must stay declared before backend, which is built from it and so has to be destroyed first.
  testsupport::AppHarness app{"farmer"};
  testing::SellerHubBackend backend{app};

  // Passes the same name for both themes and leaves it to the dark flag to tell them apart. The
  // optional act receives the window, for instance to scroll it.
  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             std::function<void(gtk_tests::Window&)> act = {}) {
    gtk_tests::shootRoute(app, testing::marketplaceRows(), location,
                          {.name = name, .dark = dark, .ready = ready, .act = std::move(act)});
  }
};

TEST_F(SellerHubGtk, TheSellerScreensInBothThemes) {
  for (bool dark : {false, true}) {
    shoot("/marketplace/seller", dark, "seller_hub", "At a glance");
    shoot("/marketplace/seller/inbox", dark, "seller_inbox", "New order ORD-0012");
    shoot("/marketplace/offers", dark, "offers_seller", "Offers on my listings");
    // The same route as the line above, switched to the buyer's side by the query, so it needs a
    // picture name of its own.
    shoot("/marketplace/offers?view=buyer", dark, "offers_buyer", "My offers");
    // The home Market tab's copy: the same content without an app bar.
    gtk_tests::shootThemed(app, engine::make<SellerCommandCenterPage>(true),
                           {.name = "seller_hub_tab", .dark = dark, .ready = "At a glance"});
  }
}

TEST_F(SellerHubGtk, TheSellerDeskInBothThemes) {
  for (bool dark : {false, true}) {
    shoot("/marketplace/seller/unsettled", dark, "seller_unsettled", "ORD-0041");
    shoot("/marketplace/seller/settings", dark, "seller_fulfillment_settings", "Farm gate");
    // The settings page is taken a second time, scrolled to its end, for the part that the first
    // picture cuts off.
    shoot("/marketplace/seller/settings", dark, "seller_fulfillment_settings_end", "Farm gate", gtk_tests::scrollToEnd);
    shoot("/marketplace/seller/run-sheet", dark, "seller_run_sheet", "ORD-0012");
    // Waits for product 5, the one without a boost.
    shoot("/marketplace/seller/priority-listings", dark, "seller_priority_listings", "Broiler chickens, dressed");
  }
}

}  // namespace
}  // namespace hub::marketplace
