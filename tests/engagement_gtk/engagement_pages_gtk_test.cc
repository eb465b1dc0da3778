// The daily spin, challenges, group buys, savings, planner, farm posts,
// favourites, storefront and standing orders in a real window, light and
// dark, with data and empty, and their sheets and dialogs: screenshots.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "features/engagement/engagement_routes.h"
#include "tests/engagement/engagement_fixture.h"
#include "tests/engagement/storefront_sample.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::engagement {
namespace {

using nlohmann::json;
using testing::EngagementBackend;

// Settles the window several times over, since one round may not be enough for what a press sets
// off, such as a sheet sliding in.
void settleFor(gtk_tests::Window& w, int frames = 10) {
  for (int i = 0; i < frames; ++i) w.settle();
}

// The first widget that offers a press and whose accessible name starts
// with `name` (a button, a card named after its title), pressed as a screen
// reader does.
void press(gtk_tests::Window& w, const std::string& name) {
  // A push button with the name is preferred. The search over all widgets is the fallback for
  // things that can be pressed without being buttons, such as a card.
  GtkWidget* target = gtk_tests::findPushButton(w.window(), name);
  if (!target)
    target = gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
      // Widgets that are not mapped are passed over, so nothing hidden is pressed. Those without
      // an accessible action or without a name are skipped too, which also keeps a null name out
      // of the string below.
      AtkObject* a = gtk_widget_get_mapped(g) ? gtk_widget_get_accessible(g) : nullptr;
      const char* n = a && ATK_IS_ACTION(a) ? atk_object_get_name(a) : nullptr;
      // rfind from position 0 tests the start alone: "Layer mash, 50 kg bags" finds a card whose
      // accessible name goes on after the title.
      return n && std::string(n).rfind(name, 0) == 0;
    });
  // A fatal assertion returns from this function only, so a caller with further steps carries on
  // after the failure is recorded.
  ASSERT_TRUE(target) << name;
  ASSERT_TRUE(gtk_tests::pressAccessibly(target)) << name;
  settleFor(w);
}

// Both texts are captured by value, because the returned function runs later, when the arguments
// are gone. Waiting for the second text makes sure that the picture shows the result of the press
// and not the page before it.
std::function<void(gtk_tests::Window&)> pressing(std::string name, std::string then) {
  return [name, then](gtk_tests::Window& w) {
    press(w, name);
    gtk_tests::waitForLabel(w, then);
  };
}

// One app with its back end, kept for several shots in a row. The app is declared first, so it is
// built before the back end that is attached to it and destroyed after it. Records may be changed
// between shots, and a page opened later shows the new ones.
struct Pages {
  explicit Pages(const char* role) : app(role) {
    app.useRealClock();
    // Made here and not in the initializer list, so that the app is already on the real clock when
    // the back end is attached.
    backend = std::make_unique<EngagementBackend>(app);
  }
  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             std::function<void(gtk_tests::Window&)> act = {}) {
    gtk_tests::shootRoute(app, engagementRoutes(), location,
                          {.name = name, .dark = dark, .ready = ready, .act = std::move(act)});
  }
  testsupport::AppHarness app;
  std::unique_ptr<EngagementBackend> backend;
};

TEST(EngagementPagesGtk, TheSpinAndTheChallenges) {
  for (bool dark : {false, true}) {
    Pages p("customer");
    p.backend->spin = {{"reward_type", "streak_shield"}, {"reward_label", "Streak shield"}, {"message", ""}};
    p.shoot("/engagement/daily-spin", dark, "daily_spin", "Spin today");
    // The ready text is the button itself, as the page opens unspun each time. The sentence waited
    // for after the press is not in the record: the page has its own words for a streak shield.
    p.shoot("/engagement/daily-spin", dark, "daily_spin_result", "Spin today",
            pressing("Spin today", "Your next missed logging day will be forgiven once."));
    p.shoot("/engagement/challenges", dark, "challenges_empty", "No challenges");
    // Set only after the empty page has been shot. The three challenges cover the states of the
    // list: finished at 7 of 7, under way at 40 of 100, and not begun at 0 of 1.
    p.backend->challenges =
        json::array({{{"id", 1},
                      {"title", "Log seven days in a row"},
                      {"progress", 7},
                      {"target_value", 7},
                      {"description", "Keep the daily log for a week"},
                      {"joined", true},
                      {"completed", true}},
                     {{"id", 2},
                      {"title", "Sell 100 trays this month"},
                      {"progress", 40},
                      {"target_value", 100},
                      {"description", "Every tray sold through the market counts"}},
                     {{"id", 3}, {"title", "Try the quick log"}, {"progress", 0}, {"target_value", 1}}});
    p.shoot("/engagement/challenges", dark, "challenges", "Sell 100 trays this month");
    // This challenge is the one without a description, so its dialog shows the sentence that
    // stands in for it.
    p.shoot("/engagement/challenges", dark, "challenge_dialog", "Try the quick log",
            pressing("Try the quick log", "No description available."));
  }
}

// One group buy is open at 30 of 40 and can be joined, and the other is filled at 500 of 500. The
// second has neither a farmer's name nor a closing time, so the list is also drawn without them.
json groupBuys() {
  return json::array({{{"id", 1},
                       {"title", "Layer mash, 50 kg bags"},
                       {"current_quantity", 30},
                       {"target_quantity", 40},
                       {"unit", "bags"},
                       {"status", "open"},
                       {"farmer_name", "Chisomo"},
                       {"closes_at", "2026-12-20T18:00:00"}},
                      {{"id", 2},
                       {"title", "Egg trays"},
                       {"current_quantity", 500},
                       {"target_quantity", 500},
                       {"unit", "trays"},
                       {"status", "filled"}}});
}

TEST(EngagementPagesGtk, TheGroupBuysWithTheirSheetAndDialogs) {
  for (bool dark : {false, true}) {
    Pages customer("customer");
    customer.shoot("/engagement/group-buys", dark, "group_buys_empty_customer", "No group buys");
    customer.backend->groupBuys = groupBuys();
    customer.shoot("/engagement/group-buys", dark, "group_buys", "Egg trays");
    // The shot waits for the second card before the first is pressed, so the list behind the sheet
    // is complete.
    customer.shoot("/engagement/group-buys", dark, "group_buy_sheet", "Egg trays",
                   pressing("Layer mash, 50 kg bags", "Join this group buy"));
    // Two presses in a row, so the steps are written out: the card opens the sheet, and the
    // sheet's button opens the dialog. The wait between them is needed because the second button
    // does not exist until the sheet is up.
    customer.shoot("/engagement/group-buys", dark, "group_buy_join", "Egg trays", [](gtk_tests::Window& w) {
      press(w, "Layer mash, 50 kg bags");
      gtk_tests::waitForLabel(w, "Join this group buy");
      press(w, "Join this group buy");
      gtk_tests::waitForLabel(w, "Join group buy");
    });
    Pages farmer("farmer");
    // A farmer sees other words on the empty page than a customer, and can open the create sheet
    // from it.
    farmer.shoot("/engagement/group-buys", dark, "group_buys_empty_farmer", "Create a group buy to pool demand");
    farmer.shoot("/engagement/group-buys", dark, "group_buy_create", "Create a group buy to pool demand",
                 [](gtk_tests::Window& w) {
                   press(w, "Create group buy");
                   gtk_tests::waitForLabel(w, "Target quantity");
                 });
  }
}

TEST(EngagementPagesGtk, SavingsAndThePlanner) {
  for (bool dark : {false, true}) {
    Pages p("customer");
    p.backend->savings = {{"month_label", "December 2026"},
                          {"total_spent", 48250.5},
                          {"estimated_savings_mwk", 3150},
                          {"local_shop_streak_weeks", 4},
                          {"orders_count", 9}};
    p.backend->deliveryPlanner = {{"predicted_day_name", "Friday"}, {"sample_size", 6}};
    p.shoot("/engagement/savings", dark, "savings", "Local shop streak");
    p.shoot("/engagement/delivery-planner", dark, "delivery_planner", "Your delivery pattern");
    // The failure comes last, because from here on the savings can no longer be loaded for this
    // app.
    p.backend->fail("GET", "/engagement/savings");
    p.shoot("/engagement/savings", dark, "savings_error", "Try Again");
  }
}

TEST(EngagementPagesGtk, FarmPostsWithTheComposer) {
  for (bool dark : {false, true}) {
    Pages farmer("farmer");
    farmer.shoot("/engagement/posts", dark, "farm_posts_empty_composer", "No farm updates yet");
    // The posts lose a part each time: the first has all three, the second has no quantity but a
    // name too long for its line, and the third is a message alone.
    farmer.backend->posts = json::array(
        {{{"farmer_name", "Chisomo Farms"},
          {"message", "Fresh trays ready at noon, collect at the gate."},
          {"quantity_available", 30}},
         {{"farmer_name", "Lakeview Broilers with a farm name long enough to be cut at the end of its line"},
          {"message", "Broilers at 2 kg live weight this week."}},
         {{"message", "Manure bags for the garden."}}});
    farmer.shoot("/engagement/posts", dark, "farm_posts_composer", "Manure bags for the garden.");
    farmer.backend->fail("GET", "/engagement/posts");
    // The composer stays in the picture when the list fails to load, so a farmer still sees it
    // above the error.
    farmer.shoot("/engagement/posts", dark, "farm_posts_error_composer", "Try Again");
    Pages customer("customer");
    // The customer gets the very same posts, so the two pictures differ by the view and not by the
    // data.
    customer.backend->posts = farmer.backend->posts;
    customer.shoot("/engagement/posts", dark, "farm_posts", "Manure bags for the garden.");
  }
}

TEST(EngagementPagesGtk, Favourites) {
  for (bool dark : {false, true}) {
    Pages p("customer");
    p.shoot("/engagement/favorites", dark, "favorites_empty", "No favorites yet");
    // The three kinds of entry: a farmer, a product, and a record with an id alone, which the page
    // has to draw without a name.
    p.backend->favorites = json::array({{{"id", 1}, {"farmer_id", 8}, {"farmer_name", "Chisomo Farms"}},
                                        {{"id", 2}, {"product_id", 31}, {"product_name", "Fresh eggs, tray of 30"}},
                                        {{"id", 3}}});
    p.shoot("/engagement/favorites", dark, "favorites", "Fresh eggs, tray of 30");
  }
}

TEST(EngagementPagesGtk, TheStorefrontWithItsBadgeAndPosts) {
  for (bool dark : {false, true}) {
    Pages p("customer");
    p.backend->storefronts[8] = testing::sampleStorefront();
    // The credit summary has a path outside engagement and is answered on the server directly. It
    // must be in place before the shot, since the storefront asks for it beside its own record.
    p.app.server.onJson("GET", "/api/v1/credit-score/farmers/8/summary", testing::sampleCreditSummary());
    p.shoot("/storefront/8", dark, "storefront", "Trays ready at noon");
    // Farm 9 has a name and nothing more, which draws the page without products, ratings or posts.
    // Farm 99 was never stored and gives the "Not Found" page.
    p.backend->storefronts[9] = {{"farmer_name", "New Farm"}};
    p.shoot("/storefront/9", dark, "storefront_empty", "No products listed");
    p.shoot("/storefront/99", dark, "storefront_not_found", "Not Found");
  }
}

// The active order has a farmer's name and notes and the paused one has neither, so the cards are
// drawn with and without them.
json standingOrders() {
  return json::array({{{"id", 1},
                       {"product_name", "Fresh eggs"},
                       {"quantity", 2},
                       {"unit", "trays"},
                       {"frequency", "weekly"},
                       {"next_delivery_date", "2026-12-24"},
                       {"status", "active"},
                       {"farmer_name", "Chisomo Farms"},
                       {"notes", "Leave at the gate"}},
                      {{"id", 2},
                       {"product_name", "Broilers"},
                       {"quantity", 5},
                       {"unit", "birds"},
                       {"frequency", "monthly"},
                       {"next_delivery_date", "2027-01-05"},
                       {"status", "paused"}}});
}

TEST(EngagementPagesGtk, StandingOrdersWithBothSheets) {
  for (bool dark : {false, true}) {
    {
      // A view's list lives on for the session: the empty one has its own.
      Pages farmer("farmer");
      farmer.shoot("/engagement/standing-orders", dark, "standing_orders_empty", "No recurring orders yet");
    }
    // The buyer's view starts with its orders already in place, in an app separate from the
    // farmer's empty one.
    Pages p("customer");
    p.backend->standingOrders = standingOrders();
    p.shoot("/engagement/standing-orders", dark, "standing_orders", "Broilers");
    // "Cancel subscription" is on the sheet of an order that is not yet cancelled, so it marks the
    // sheet of the active "Fresh eggs" as open.
    p.shoot("/engagement/standing-orders", dark, "standing_order_sheet", "Broilers",
            pressing("Fresh eggs", "Cancel subscription"));
    // The text waited for explains the farmer's id, a field that only the buying view has, so this
    // shot has to be taken as a customer.
    p.shoot("/engagement/standing-orders", dark, "standing_order_create", "Broilers",
            pressing("New standing order", "ID from the farmer storefront URL"));
  }
}

}  // namespace
}  // namespace hub::engagement
