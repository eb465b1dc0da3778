// The credit report page against the fake back end.

#include <gtest/gtest.h>

#include "engine/ui/element.h"
#include "engine/ui/ui.h"
#include "tests/marketplace/seller_tools_backend.h"

namespace hub::credit_score {
namespace {

using engine::byIcon;
using engine::byText;
using nlohmann::json;

// Checks what the credit report page shows for sparse, full, failed and slow reports. Each test
// builds its own CreditApp, sets the report the fake back end will serve, opens the route and
// waits for a text before looking at colours, icons and counts. The app comes before the backend
// because the backend is built on it. Reports set later take effect on the next request, which the
// retry test depends on.
struct CreditApp {
  testsupport::AppHarness app{"farmer"};
  marketplace::testing::SellerToolsBackend backend{app, "farmer"};
  // Reads the first text that matches exactly. A text without a colour gives 0, which equals none
  // of the opaque colours expected here.
  engine::Color colourOf(const std::string& text) {
    return app.tester.primitive(byText(text).first()).props<engine::TextProps>().style.color.value_or(0);
  }
  int canvases() { return app.tester.count(engine::byKind(engine::PrimitiveKind::Canvas)); }
};

TEST(CreditScorePage, AReportOfOnlyTheScore) {
  CreditApp t;
  // With the other fields missing, the page has to fall back to dashes and a default tier instead
  // of failing.
  t.backend.creditReport = json{{"credit_score", 85}};
  t.app.go("/credit-score");
  t.app.waitFor("Your profile");
  EXPECT_EQ(t.colourOf("85"), engine::Color(0xFF2E7D32));
  t.app.tester.expectText("—");
  t.app.tester.expectText("Building trust tier");
  t.app.tester.expectText("Fulfillment —%");
  t.app.tester.expectText("Settlement —%");
  EXPECT_EQ(t.canvases(), 1);  // the ring, no component bars
  EXPECT_EQ(t.app.tester.count(byIcon("radio_button_unchecked")), 4);
  t.app.tester.expectNoText("Improve your score");
}

TEST(CreditScorePage, BandsGoByTheUnroundedScores) {
  CreditApp t;
  // The scores sit just below round numbers on purpose. 79.6 is written 80 yet must take the amber
  // of its band, not the green that 85 gets.
  t.backend.creditReport =
      json{{"farmer_name", "Grace Banda"},
           {"credit_score", 79.6},
           {"grade", "B"},
           {"trust_tier", "Silver"},
           {"is_verified", true},
           {"components",
            {{{"label", "Fulfillment"}, {"score", 69.6}, {"summary", "Most orders delivered"}},
             {{"label", "Ratings"}, {"score", 70}, {"summary", "Good reviews"}}}},
           {"eligibility", {{"marketplace_trust_badge", "true"}, {"featured_seller_eligible", true}}},
           {"tips",
            {{{"title", "Settle on time"}, {"message", "Record payments"}},
             {{"type", "warning"}, {"title", "Cancelled orders"}, {"message", "Two"}}}},
           {"marketplace_stats", {{"delivered_orders", 12}, {"fulfillment_rate_pct", 87.5}}}};
  t.app.go("/credit-score");
  t.app.waitFor("Grace Banda");
  EXPECT_EQ(t.colourOf("80"), engine::Color(0xFFF9A825));
  EXPECT_EQ(t.colourOf("70"), engine::Color(0xFFF9A825));  // 69.6, written 70
  t.app.tester.expectText("Fulfillment: 70/100 — Most orders delivered");
  t.app.tester.expectText("Fulfillment 88%");
  t.app.tester.expectText("Silver trust tier");
  // The score ring plus one bar for each of the two components.
  EXPECT_EQ(t.canvases(), 3);
  EXPECT_EQ(t.app.tester.count(byIcon("check_circle")), 1);  // the text "true" is unmet
  // Together with the one met item this makes the same four eligibility rows as in the sparse
  // report.
  EXPECT_EQ(t.app.tester.count(byIcon("radio_button_unchecked")), 3);
  t.app.tester.expectText("Improve your score");
  t.app.tester.expectText("Settle on time");
  EXPECT_TRUE(t.app.tester.exists(byIcon("verified")));
}

TEST(CreditScorePage, AFailedReportOffersARetry) {
  CreditApp t;
  // Without a report the backend answers with status 500.
  t.backend.creditReport.reset();
  t.app.go("/credit-score");
  t.app.waitForContaining("bad status 500");  // the error's own text
  // Set before the tap, so that the retry's request finds it.
  t.backend.creditReport = json{{"credit_score", 40}};
  t.app.tester.tap(byText("Try Again"));
  t.app.waitFor("Building trust tier");
  EXPECT_EQ(t.colourOf("40"), engine::Color(0xFFC62828));
}

TEST(CreditScorePage, PullToRefreshLastsUntilTheNewReportIsIn) {
  CreditApp t;
  t.backend.creditReport = json{{"credit_score", 40}};
  t.app.go("/credit-score");
  t.app.waitFor("Building trust tier");
  bool released = false;
  // Takes over the report's path after the first load and holds its reply until released turns
  // true, which keeps the refresh pending for as long as the test needs. The flag is captured by
  // reference and must outlive the request.
  t.app.server.on("GET", "/api/v1/credit-score/me", [&](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"credit_score", 90}}).until([&] { return released; });
  });
  t.app.tester.pullToRefresh(byText("Building trust tier"));
  // The first request was the page load. Waiting for the second proves the refresh is under way
  // before the indicator is checked.
  t.app.waitForRequests("GET", "/credit-score/me", 2);
  auto& refresh = t.app.tester.primitive(engine::byKind(engine::PrimitiveKind::Refresh));
  EXPECT_TRUE(refresh.refreshing()) << "the indicator stopped before the report came";
  released = true;
  t.app.waitFor("90");
  // The new score can show before the indicator has stopped, so the app settles first.
  t.app.settle();
  EXPECT_FALSE(refresh.refreshing());
}

}  // namespace
}  // namespace hub::credit_score
