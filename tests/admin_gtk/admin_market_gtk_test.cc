// The console's farm and market pages in a real window, light and dark: the
// farms list with its detail and filter sheets, both market tabs (filtered
// and empty), the orders tab's two dialogs and the order page.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "engine/ui/ui.h"
#include "features/admin/presentation/widgets/order_admin_dialogs.h"
#include "tests/admin/market_backend.h"
#include "tests/admin_gtk/console_gtk_shots.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::admin {
namespace {

using namespace engine;
using hub::admin::testing::AdminApp;
using hub::admin::testing::consoleFarm;
using hub::admin::testing::consoleOrder;
using hub::admin::testing::consoleProduct;
using hub::admin::testing::MarketBackend;
using nlohmann::json;

// Gives every test a signed-in admin console whose backend holds a small set of farms, products
// and orders, and opens console locations in light and dark. The ready text passed to each shot
// comes from these rows or from the page itself, so renaming a row in SetUp means changing the
// shots that look for it.
class AdminMarketGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The app is switched to the real clock before any data is set or any window is opened.
    app.useRealClock();
    json sunrise = consoleFarm(1, "pending", "Sunrise Poultry Farm");
    // Only this farm gets an area, position, logo, date and description, because the detail sheet
    // is opened for it; the others stay with what consoleFarm gives.
    sunrise.update({{"total_area", 12.5},
                    {"latitude", -13.96},
                    {"longitude", 33.77},
                    {"logo_url", "/logo.png"},
                    {"established_date", "2019-03-09"},
                    {"description", "Layers and broilers on the edge of town, supplying three markets."}});
    // One farm per status, plus "Pending" with a capital letter, so the list also has to show a
    // status whose case differs from the usual one.
    backend.farms = {sunrise, consoleFarm(2, "active", "Green Acres"), consoleFarm(3, "inactive", "Dusk Ridge"),
                     consoleFarm(4, "rejected", "Hilltop"), consoleFarm(5, "Pending", "Lakeside Layers")};
    // The total is set apart from the rows: 45 farms are reported while five are listed, as with
    // one page of a longer list.
    backend.farmsTotal = 45;
    json broilers = consoleProduct(2, "pending", "Broiler chickens, whole, dressed and packed");
    broilers["price_per_unit"] = 8500.0;
    broilers["unit"] = "bird";
    backend.products = {consoleProduct(1, "pending", "Fresh eggs"), broilers, consoleProduct(3, "active", "Manure"),
                        consoleProduct(4, "sold_out", "Day-old chicks"), consoleProduct(5, "rejected", "Feed")};
    backend.productsTotal = 41;
    json refunded = consoleOrder(2, "refunded");
    refunded["total_amount"] = 1500.5;
    // The second order loses its number, so the orders list must also draw a row without one.
    refunded.erase("order_number");
    backend.orders = {consoleOrder(1, "pending"), refunded, consoleOrder(3, "shipped"), consoleOrder(4, "delivered")};
    backend.ordersTotal = 23;
    json detail = consoleOrder(1, "pending");
    detail.update({{"shipping_address", "Area 47, Lilongwe"},
                   {"shipping_phone", "+265 999 000 111"},
                   {"notes", "Call on arrival"},
                   {"items", json::array({{{"product_name", "Fresh eggs"},
                                           {"quantity", 3},
                                           {"unit", "tray"},
                                           {"unit_price", 2500},
                                           {"total_price", 7500}}})}});
    // Replaces the first order by the same order with address, notes and items. It keeps id 1,
    // which is the id OrderPage opens.
    backend.orders[0] = detail;
    // Keyed by order id 1. The second action has neither a description nor a time, so the order
    // page is drawn with an incomplete entry too.
    backend.orderActions[1] = json::array(
        {{{"description", "Status overridden to confirmed"}, {"created_at", "2025-01-05T15:07:00Z"}, {"admin_id", 7}},
         {{"admin_id", 2}}});
  }

  // Must stay above backend, which is built on it: members are constructed in the order they are
  // declared and destroyed in reverse.
  AdminApp app{"admin"};
  MarketBackend backend{app};

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    testing::shootConsole(app, location, dark, name, ready, act);
  }
  static void press(gtk_tests::Window& w, const std::string& name, const std::string& then) {
    testing::pressAndWait(w, name, then);
  }
};

TEST_F(AdminMarketGtk, FarmsList) {
  for (bool dark : {false, true}) shoot("/admin/farms", dark, "admin_farms", "Sunrise Poultry Farm");
}

TEST_F(AdminMarketGtk, FarmDetailSheet) {
  // The farm's name serves twice: as the text that shows the list has loaded and as the accessible
  // name of the button that opens its sheet.
  for (bool dark : {false, true})
    shoot("/admin/farms", dark, "admin_farm_sheet", "Sunrise Poultry Farm",
          [](gtk_tests::Window& w) { press(w, "Sunrise Poultry Farm", "Admin Actions"); });
}

TEST_F(AdminMarketGtk, FarmFilterSheet) {
  for (bool dark : {false, true})
    shoot("/admin/farms", dark, "admin_farm_filters", "Sunrise Poultry Farm",
          [](gtk_tests::Window& w) { press(w, "Filters", "Apply Filters"); });
}

TEST_F(AdminMarketGtk, ProductsTab) {
  for (bool dark : {false, true}) shoot("/admin/market?status=pending", dark, "admin_market_products", "Fresh eggs");
  // No seeded product is inactive, so this filter gives the empty page. Adding an inactive product
  // to SetUp would break the shot.
  for (bool dark : {false, true})
    shoot("/admin/market?status=inactive", dark, "admin_market_products_empty", "No products found");
}

TEST_F(AdminMarketGtk, OrdersTab) {
  for (bool dark : {false, true}) shoot("/admin/market?tab=orders", dark, "admin_market_orders", "Order #ORD-1");
  // Likewise, none of the four orders is cancelled.
  for (bool dark : {false, true})
    shoot("/admin/market?tab=orders&status=cancelled", dark, "admin_market_orders_empty", "No orders found");
}

TEST_F(AdminMarketGtk, OrderDialogs) {
  // Built by hand instead of read from the backend, since the dialogs are opened directly from a
  // bare button and not through the orders tab.
  AdminOrder order;
  order.id = 2;
  order.idText = "2";
  order.status = "refunded";
  order.paymentStatus = "paid";
  // Makes a page with one button that opens either dialog. The Builder supplies the context the
  // dialog is opened from, which is why the button can't be created outside it. The order is
  // captured by value, the context by reference.
  const auto opener = [order](bool settlement) {
    return Builder([order, settlement](BuildContext& c) {
      return Center(FilledButton({.onPressed =
                                      [&c, order, settlement] {
                                        // Stands in for the work a dialog would start when
                                        // confirmed. It captures nothing, so its coroutine does
                                        // not depend on this closure staying alive.
                                        const auto never = [](auto) -> Task<void> { co_return; };
                                        if (settlement)
                                          detach(showSettlementDialog(c, order, never));
                                        else
                                          detach(showUpdateOrderStatusDialog(c, order, never));
                                      },
                                  .label = "Open the dialog"}));
    });
  };
  // Four shots in all: each dialog in light and dark. Both themes share a name and differ by the
  // dark flag.
  for (bool settlement : {false, true})
    for (bool dark : {false, true})
      gtk_tests::shootThemed(app, opener(settlement),
                             {.name = settlement ? "admin_order_settlement_dialog" : "admin_order_status_dialog",
                              .dark = dark,
                              .ready = "Open the dialog",
                              .act = [settlement](gtk_tests::Window& w) {
                                // Waits for a text from inside the dialog. The status is set as
                                // "refunded" above, and the dialog shows it in capitals.
                                press(w, "Open the dialog", settlement ? "Payment status" : "Current status: REFUNDED");
                              }});
}

TEST_F(AdminMarketGtk, OrderPage) {
  for (bool dark : {false, true}) shoot("/admin/orders/1", dark, "admin_order_detail", "Admin overview");
}

}  // namespace
}  // namespace hub::admin
