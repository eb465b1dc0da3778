#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "features/marketplace/presentation/pages/seller_command_center_page.h"
#include "features/marketplace/seller_tools_routes.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/marketplace/seller_hub_backend.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::marketplace {
namespace {

using nlohmann::json;

class SellerHubGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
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
    backend.inbox = json::array(
        {{{"type", "order"}, {"title", "New order ORD-0012"}, {"subtitle", "3 trays · pickup"}, {"order_id", 12}},
         {{"type", "chat"}, {"title", "<b>Chat with Ann</b>"}, {"subtitle", "Is the price firm?"}, {"room_id", 5}}});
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

  testsupport::AppHarness app{"farmer"};
  testing::SellerHubBackend backend{app};

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready) {
    gtk_tests::shootRoute(app, sellerToolsRoutes(), location, {.name = name, .dark = dark, .ready = ready});
  }
};

TEST_F(SellerHubGtk, TheSellerScreensInBothThemes) {
  for (bool dark : {false, true}) {
    shoot("/marketplace/seller", dark, "seller_hub", "At a glance");
    shoot("/marketplace/seller/inbox", dark, "seller_inbox", "New order ORD-0012");
    shoot("/marketplace/offers", dark, "offers_seller", "Offers on my listings");
    shoot("/marketplace/offers?view=buyer", dark, "offers_buyer", "My offers");
    // The home Market tab's copy: the same content without an app bar.
    gtk_tests::shootThemed(app, engine::make<SellerCommandCenterPage>(true),
                           {.name = "seller_hub_tab", .dark = dark, .ready = "At a glance"});
  }
}

}  // namespace
}  // namespace hub::marketplace
