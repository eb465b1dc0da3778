/*
 * Drives the market boards, the credit score page and the sell-assist tabs in a real GTK window,
 * once per theme, and takes pictures on the way. The test follows one rhythm: go to a route or
 * press a button, wait for a label that proves the new content is there, then shoot. The data
 * comes from serve, and several awaited labels are derived from it. Later steps rely on earlier
 * ones having closed their sheet or dialog and restored the window size.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/ui/element.h"
#include "engine/ui/ui.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/marketplace/seller_tools_backend.h"

namespace {

using namespace engine;
using nlohmann::json;

// Walks the tree depth first, parents before children, and returns the first match or null.
// Elements that aren't primitives are passed through, so a match may lie at any depth below them.
PrimitiveElement* findPrimitive(Element& root, const std::function<bool(PrimitiveElement&)>& pred) {
  PrimitiveElement* found = nullptr;
  std::function<void(Element&)> visit = [&](Element& e) {
    // Returning from visit doesn't stop forEachChild, so this makes the remaining siblings return
    // at once and keeps the first match.
    if (found) return;
    auto* p = dynamic_cast<PrimitiveElement*>(&e);
    if (p && pred(*p)) {
      found = p;
      return;
    }
    e.forEachChild(visit);
  };
  visit(root);
  return found;
}

// Turns a timeout into a non-fatal failure naming the text, so the test goes on to its later
// pages. The extra settles let the layout come to rest after the label first appears.
void waitForLabel(gtk_tests::Window& w, const std::string& text) {
  try {
    engine::iterateUntil([&] { return gtk_tests::findLabel(w.window(), text) != nullptr; }, std::chrono::seconds(10));
  } catch (const std::exception&) {
    ADD_FAILURE() << "\"" << text << "\" never showed";
  }
  for (int i = 0; i < 4; ++i) w.settle();
}

// A failed ASSERT leaves only this helper, not the test that called it; the next waitForLabel then
// usually reports the missing screen as well.
void press(gtk_tests::Window& w, const std::string& name) {
  GtkWidget* button = gtk_tests::findPushButton(w.window(), name);
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(gtk_tests::pressAccessibly(button)) << name;
}

void shoot(gtk_tests::Window& w, const std::string& name, bool checkReach = true) {
  // Page and sheet transitions run on the real clock.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  // Waits out 400 ms while the main loop keeps running, since a plain sleep would leave the
  // animation standing still. The two seconds are only an upper limit.
  engine::iterateUntil([&] { return std::chrono::steady_clock::now() >= until; }, std::chrono::seconds(2));
  for (int i = 0; i < 4; ++i) w.settle();
  const std::string path = gtk_tests::scratchPath(name + ".png");
  ASSERT_TRUE(w.screenshot(path)) << path;
  // Three colours or fewer would mean a blank or barely painted window.
  EXPECT_GT(w.distinctColours(), 3) << path;
  // With checkReach off, as used for the open sheets and the dialog, the reachability check is
  // skipped and the two window sizes are photographed here instead.
  if (checkReach)
    w.expectEverythingReachable(name);
  else
    for (int size : {0, 1}) {
      ASSERT_TRUE(size ? w.resize(800, 600) : w.resize(1280, 720));
      for (int i = 0; i < 4; ++i) w.settle();
      ASSERT_TRUE(w.screenshot(gtk_tests::scratchPath(name + (size ? "_800x600.png" : "_1280x720.png"))));
    }
  // Puts the usual size back, so the next step starts from 1280 by 720 whichever branch ran.
  w.resize(1280, 720);
  for (int i = 0; i < 4; ++i) w.settle();
}

void serve(hub::marketplace::testing::SellerToolsBackend& b) {
  // Only the first entry is complete. The others lack a buyer and description, the third also a
  // region and quantity, and the last has a level outside high, medium and low.
  b.demand = {{{"demand_level", "high"},
               {"region", "Lilongwe"},
               {"quantity_demanded", 500},
               {"unit", "trays"},
               {"effective_date", "2026-12-14T08:00:00+02:00"},
               {"category_name", "Eggs"},
               {"buyer_name", "Chisomo Phiri"},
               {"created_at", "2026-12-13T08:35:00Z"},
               {"description", "Large brown eggs for a bakery, weekly."}},
              {{"demand_level", "medium"}, {"region", "Blantyre"}, {"quantity_demanded", 120}, {"unit", "birds"}},
              {{"demand_level", "low"}, {"effective_date", "2026-12-10"}},
              {{"demand_level", "urgent"}, {"region", "Zomba"}, {"quantity_demanded", 40}, {"unit", "kg"}}};
  // The third entry has no price, which matters for the average checked in the test.
  b.prices = {{{"price_per_unit", 4500},
               {"currency", "MWK"},
               {"unit", "tray"},
               {"region", "Lilongwe"},
               {"effective_date", "2026-12-14"},
               {"source", "admin"}},
              {{"price_per_unit", 3200.5}, {"currency", "MWK"}, {"unit", "kg"}, {"region", "Mzuzu"}},
              {{"currency", "MWK"}, {"unit", "bird"}, {"source", "market survey"}}};
  // The rates agree with the counts: 48 of 52 orders delivered is 92.3 percent, and 41 of 48 paid
  // is 85.4. Two scores have fractions, and the last tip has no type.
  b.creditReport =
      json{{"farmer_name", "Grace Banda"},
           {"credit_score", 79.6},
           {"grade", "B"},
           {"trust_tier", "Silver"},
           {"is_verified", true},
           {"components",
            {{{"label", "Fulfillment"}, {"score", 92}, {"summary", "Most orders delivered on time"}},
             {{"label", "Settlement"}, {"score", 69.6}, {"summary", "Some payments recorded late"}},
             {{"label", "Buyer ratings"}, {"score", 41}, {"summary", "Few ratings so far"}}}},
           {"eligibility", {{"marketplace_trust_badge", true}, {"featured_seller_eligible", true}}},
           {"tips",
            {{{"type", "warning"}, {"title", "Record payments"}, {"message", "Settle delivered orders within a week."}},
             {{"type", "success"}, {"title", "Verified"}, {"message", "Your identity is verified."}},
             {{"title", "Log daily"}, {"message", "Daily logs raise your farm logging score."}}}},
           {"marketplace_stats",
            {{"delivered_orders", 48},
             {"paid_orders", 41},
             {"cancelled_orders", 2},
             {"total_orders", 52},
             {"fulfillment_rate_pct", 92.3},
             {"settlement_rate_pct", 85.4}}}};
  // The key is the product id, the same 8 as in the sell-assist route below.
  b.rules[8] = {{"enabled", true}, {"auto_accept_min_total", 20000}};
  b.sellAssistAnswer = json{
      {"suggested_price", 4300}, {"message", "Slightly below the market keeps you first"}, {"market_average", 4500}};
}

TEST(SellerToolsGtk, BoardsCreditAndSellAssistLightAndDark) {
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  for (bool dark : {false, true}) {
    const std::string suffix = dark ? "_dark" : "_light";
    // Everything from here down is built anew for each theme, so the dark pass doesn't inherit
    // filters or rules from the light one.
    testsupport::AppHarness app("admin");
    app.useRealClock();
    hub::marketplace::testing::SellerToolsBackend backend(app, "admin");
    serve(backend);
    auto& router = app.router();
    gtk_tests::Window w(1280, 720);
    w.mount(platform::ProviderScope(app.container(), hub::theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                        make<platform::RouterView>(router))));

    router.go("/market-intelligence/demand");
    waitForLabel(w, "High Demand");
    shoot(w, "demand_board" + suffix);
    press(w, "High Demand");
    waitForLabel(w, "Large brown eggs for a bakery, weekly.");
    shoot(w, "demand_detail" + suffix, false);
    press(w, "Close");
    for (int i = 0; i < 6; ++i) w.settle();
    shoot(w, "demand_after_sheet" + suffix);
    press(w, "Filters");
    waitForLabel(w, "Apply Filters");
    shoot(w, "demand_filters" + suffix, false);
    // No filter was touched, so applying them must bring the same first entry back.
    press(w, "Apply Filters");
    waitForLabel(w, "High Demand");

    router.go("/marketplace/demand");
    waitForLabel(w, "Post wanted");
    shoot(w, "demand_post" + suffix);

    router.go("/market-intelligence/prices");
    waitForLabel(w, "4500 MWK / tray");
    // The average leaves out the entry without a price: (4500 + 3200.5) / 2 = 3850.25. Counting it
    // as zero would give about 2566.83.
    EXPECT_TRUE(gtk_tests::findLabel(w.window(), "3850.25"));
    shoot(w, "price_board" + suffix);
    press(w, "Add Price");
    waitForLabel(w, "Add Price Entry");
    shoot(w, "price_dialog" + suffix, false);
    press(w, "Cancel");
    for (int i = 0; i < 6; ++i) w.settle();

    router.go("/credit-score");
    waitForLabel(w, "Grace Banda");
    shoot(w, "credit_score" + suffix);
    ASSERT_TRUE(w.resize(1280, 1080));  // down to the component bars and the eligibility chips
    for (int i = 0; i < 6; ++i) w.settle();
    ASSERT_TRUE(w.screenshot(gtk_tests::scratchPath("credit_score_tall" + suffix + ".png")));
    ASSERT_TRUE(w.resize(1280, 720));

    // The name in the query decodes to <b>Brown eggs</b>, tags included.
    router.go("/marketplace/products/8/sell-assist?name=%3Cb%3EBrown%20eggs%3C%2Fb%3E");
    waitForLabel(w, "Sell assist · <b>Brown eggs</b>");  // the name as plain text
    press(w, "Get recommendation");
    waitForLabel(w, "Suggested price: 4300 MWK");
    shoot(w, "sell_assist_manual" + suffix);
    // Each pair holds a text found on the tab and the picture's name, in tab order.
    const std::pair<const char*, const char*> tabs[] = {{"Enable semi-automatic", "sell_assist_semi"},
                                                        {"Configure auto engine", "sell_assist_auto"},
                                                        {"Save rules & apply now", "sell_assist_rules"}};
    // Starts at 1 because tab 0 is the manual one already photographed above.
    int index = 1;
    for (const auto& [expected, name] : tabs) {
      // Looked up afresh on each round, so no element pointer is kept while switching tabs changes
      // the tree.
      auto* bar = findPrimitive(*w.host().tree().rootElement(),
                                [](PrimitiveElement& p) { return p.primitiveKind() == PrimitiveKind::TabBar; });
      ASSERT_NE(bar, nullptr);
      bar->selectIndex(index++);
      waitForLabel(w, expected);
      shoot(w, name + suffix);
    }
    // Replaces the pages with an empty box while the router, container and back end they use still
    // exist.
    w.mount(SizedBox(0, 0));
    w.settle();
  }
}

}  // namespace
