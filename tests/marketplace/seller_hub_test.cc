// The seller hub (page and home tab) and the seller inbox against the fake
// back end.

#include <gtest/gtest.h>

#include "engine/ui/element.h"
#include "engine/ui/ui.h"
#include "features/home/presentation/pages/marketplace_page.h"
#include "shared/widgets/commerce_stat_chip.h"
#include "tests/marketplace/seller_hub_backend.h"

namespace hub::marketplace {
namespace {

using engine::ancestor;
using engine::byText;
using engine::byTextContaining;
using engine::byType;
using nlohmann::json;
using testing::SellerHubBackend;

// Runs the seller hub, its home tab and the seller inbox, and checks texts, chip colours and the
// routes that taps lead to. Tests fill backend.dashboard or backend.inbox before the page opens,
// since the page reads them as it loads. A failure is set on the harness's server beforehand and
// used up by one request, so the retry that follows succeeds. The harness comes before the back
// end, which registers its handlers there and keeps a reference to it.
struct HubApp {
  explicit HubApp(const std::string& role = "farmer") : app(role), backend(app) {}
  testsupport::AppHarness app;
  SellerHubBackend backend;

  // Finds the chip around the label and asks the widget's own function for the colour of its
  // props, so the test sees the colour the chip chooses without reading pixels.
  engine::Color chipColour(const std::string& label) {
    const auto& element = app.tester.find(ancestor(byText(label), byType<widgets::CommerceStatChip>()));
    return widgets::commerceStatChipColor(element.node().as<widgets::CommerceStatChip>()->props);
  }
};

TEST(SellerHub, AnEmptyAnswerShowsZerosAndLeavesTheOptionalSectionsOut) {
  HubApp t;
  t.app.go("/marketplace/seller");
  t.app.waitFor("At a glance");
  EXPECT_TRUE(t.app.tester.exists(byText("Seller hub")));
  EXPECT_EQ(t.app.tester.count(byText("0")), 7);  // six chips and the week's orders
  EXPECT_TRUE(t.app.tester.exists(byText("0 MWK")));
  EXPECT_TRUE(t.app.tester.exists(byText("0 active featured listings")));
  EXPECT_TRUE(t.app.tester.exists(byText("0 awaiting payment record")));
  EXPECT_TRUE(t.app.tester.exists(byText("Negotiate with buyers")));
  EXPECT_FALSE(t.app.tester.exists(byText("Open AR balance")));
  EXPECT_FALSE(t.app.tester.exists(byText("Buyers & prospects")));
  // A count of zero has one colour; the end of the next test shows that counts of 1 and 2 get
  // another.
  EXPECT_EQ(t.chipColour("Not recorded paid"), 0xFFFF7A00u);
  EXPECT_EQ(t.chipColour("Awaiting approval"), 0xFFFF7A00u);
}

TEST(SellerHub, FiguresAreWrittenAsTheSellerReadsThem) {
  struct Case {
    json answer;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  };
  // Amounts are rounded to whole units: 1234567.4 goes down to 1,234,567 and 2500.6 up to 2,501.
  // One listing takes the singular, and zero pending offers reads the same as no figure at all.
  // The bare 4 among the buyers is not a record and must not keep ORD-9 from showing; that entry
  // has no buyer name, so it reads Buyer.
  const Case cases[] = {
      {{{"week_recorded_revenue", 1234567.4}, {"active_listing_boosts", 1}, {"unsettled_orders", 1}},
       {"1,234,567 MWK", "1 active featured listing", "1 awaiting payment record"},
       {"1 active featured listings"}},
      {{{"active_listing_boosts", 2}, {"pending_offers", 3}, {"open_ar_balance", 2500.6}},
       {"2 active featured listings", "3 pending — accept, counter, or decline", "Open AR balance", "2,501 MWK",
        "View AR aging"},
       {"Negotiate with buyers"}},
      {{{"pending_offers", 0}, {"buyers_to_save", json::array({{{"order_id", 9}, {"order_number", "ORD-9"}}, 4})}},
       {"Negotiate with buyers", "Buyers & prospects", "Buyer", "ORD-9", "Save as client", "Add as prospect"},
       {}},
  };
  for (const auto& c : cases) {
    HubApp t;
    t.backend.dashboard = c.answer;
    t.app.go("/marketplace/seller");
    t.app.waitFor("At a glance");
    for (const auto& text : c.shown) EXPECT_TRUE(t.app.tester.exists(byText(text))) << text << " in " << c.answer;
    for (const auto& text : c.absent) EXPECT_FALSE(t.app.tester.exists(byText(text))) << text << " in " << c.answer;
  }
  HubApp t;
  t.backend.dashboard = {{"unsettled_orders", 1}, {"pending_approval_products", 2}};
  t.app.go("/marketplace/seller");
  t.app.waitFor("At a glance");
  EXPECT_EQ(t.chipColour("Not recorded paid"), 0xFFF9A825u);
  EXPECT_EQ(t.chipColour("Awaiting approval"), 0xFFF9A825u);
}

TEST(SellerHub, EveryTileAndLinkPushesItsRoute) {
  // The label is what is tapped, the route what must be open afterwards. Two entries, Unsettled
  // orders and the Not recorded paid chip, lead to the same page.
  const std::pair<const char*, const char*> links[] = {
      {"Priority listings", "/marketplace/seller/priority-listings"},
      {"Sales orders", "/marketplace/orders?role=seller"},
      {"My products", "/marketplace?my_products=true"},
      {"Today's run sheet", "/marketplace/seller/run-sheet"},
      {"Sales CRM", "/crm"},
      {"Seller inbox", "/marketplace/seller/inbox"},
      {"Unsettled orders", "/marketplace/seller/unsettled"},
      {"Offers", "/marketplace/offers?view=seller"},
      {"Fulfillment & payment methods", "/marketplace/seller/settings"},
      {"Accounting", "/accounting"},
      {"Notify buyers", "/crm/broadcast"},
      {"Not recorded paid", "/marketplace/seller/unsettled"},
      {"CRM follow-ups", "/crm/follow-ups"},
      {"In pipeline", "/crm/leads?open_only=1"},
      {"View AR aging", "/accounting/ar/aging"},
      {"Save as client", "/booking/clients/new?from_order=9"},
      {"Add as prospect", "/crm/leads/new?from_order=9"},
  };
  HubApp t;
  // The balance and the buyer bring out the optional sections; without them View AR aging, Save as
  // client and Add as prospect would not be there to tap. The buyer's order_id 9 ends up in both
  // from_order queries.
  t.backend.dashboard = {{"open_ar_balance", 10}, {"buyers_to_save", json::array({{{"order_id", 9}}})}};
  for (const auto& [label, route] : links) {
    t.app.go("/marketplace/seller");
    t.app.waitFor("At a glance");
    t.app.tester.scrollUntilVisible(byText(label), engine::byKind(engine::PrimitiveKind::Scroll).first());
    t.app.tester.tap(byText(label));
    t.app.settle();
    EXPECT_EQ(t.app.router().location(), route) << label;
  }
}

TEST(SellerHub, AFailedLoadOffersARetryAndTheHomeTabHasNoAppBar) {
  HubApp t;
  t.app.server.failNext(1, 500);
  t.app.go("/marketplace/seller");
  t.app.waitFor("Could not load seller hub");
  t.app.tester.tap(byText("Try Again"));
  t.app.waitFor("At a glance");

  HubApp home;
  home.app.show(engine::make<home::MarketplacePage>());
  home.app.tester.tap(byText("Seller hub"));
  home.app.waitFor("At a glance");
  EXPECT_EQ(home.app.tester.count(byText("Seller hub")), 2);  // the tab and the highlight card, no app bar title
}

TEST(SellerInbox, ShowsTheBackEndsWordsAndOpensOnlyIntegerIds) {
  HubApp t;
  // Of the five entries, two can be opened. A chat needs a room_id, an unknown type stays inert
  // even with a valid order_id, and a text id must not be built into a route.
  t.backend.inbox = json::array({
      {{"type", "order"}, {"title", "<b>x</b>"}, {"subtitle", "New order"}, {"order_id", 12}},
      {{"type", "chat"}, {"title", "Chat without room"}},
      {{"type", "chat"}, {"title", "Chat with Ann"}, {"room_id", 5}},
      {{"type", "parcel"}, {"title", "Other kind"}, {"order_id", 7}},
      {{"type", "order"}, {"title", "Bad id"}, {"order_id", "7/../../admin"}},
  });
  t.app.go("/marketplace/seller");
  t.app.waitFor("At a glance");
  t.app.go("/marketplace/seller/inbox");
  // The markup in the title is shown letter for letter.
  t.app.waitFor("<b>x</b>");
  EXPECT_TRUE(t.app.tester.exists(byText("New order")));
  for (const char* inert : {"Chat without room", "Other kind", "Bad id"})
    EXPECT_THROW(t.app.tester.tap(byText(inert)), engine::TesterError) << inert;
  t.app.tester.tap(byText("<b>x</b>"));
  t.app.settle();
  EXPECT_EQ(t.app.router().location(), "/marketplace/orders/12");
  t.app.go("/marketplace/seller/inbox");
  t.app.waitFor("Chat with Ann");
  t.app.tester.tap(byText("Chat with Ann"));
  t.app.settle();
  EXPECT_EQ(t.app.router().location(), "/chat/5");
}

TEST(SellerInbox, AnEmptyListIsClearAndAFailureOffersARetry) {
  HubApp t;
  t.app.go("/marketplace/seller/inbox");
  t.app.waitFor("Inbox is clear");
  HubApp f;
  f.app.server.failNext(1, 500);
  f.app.go("/marketplace/seller/inbox");
  f.app.waitFor("Failed to load inbox");
  // Filled after the failure, so Back again can come only from the retry; the entry has no
  // order_id and still has to be listed.
  f.backend.inbox = json::array({{{"type", "order"}, {"title", "Back again"}}});
  f.app.tester.tap(byText("Try Again"));
  f.app.waitFor("Back again");
}

}  // namespace
}  // namespace hub::marketplace
