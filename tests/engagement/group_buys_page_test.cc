// The group buys page against the engagement back end.
#include <gtest/gtest.h>

#include "tests/engagement/engagement_fixture.h"

namespace hub::engagement {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;
using nlohmann::json;
using testing::EngagementBackend;
using testsupport::Reply;

// Serves both the GET of the list and the POST that creates a group buy, so the method has to be
// given with it.
constexpr const char* kList = "/engagement/group-buys";

TEST(GroupBuysPage, CardsReadTheirQuantitiesPercentagesAndFill) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  // A missing or null target counts as 1, so 3 of 1 is capped at 100%. A target of 0 shows 0%
  // instead of dividing by it. 5 / 8 = 0.625 is rounded to 63%. A null current quantity reads as
  // 0.0, and the card without a title is called "Group buy".
  backend.groupBuys = json::array(
      {{{"id", 1}, {"title", "Layer feed"}, {"current_quantity", 3}, {"unit", "bags"}},
       {{"id", 2}, {"title", "Egg trays"}, {"current_quantity", 4}, {"target_quantity", 0}, {"unit", "trays"}},
       {{"id", 3},
        {"title", "Maize bran"},
        {"current_quantity", 5},
        {"target_quantity", 8},
        {"unit", "kg"},
        {"status", "open"}},
       {{"id", "4"}, {"current_quantity", nullptr}, {"target_quantity", nullptr}, {"unit", "kg"}}});
  app.go("/engagement/group-buys");
  app.waitFor("Layer feed");
  app.tester.expectText("3.0 / 1.0 bags · 100% filled");
  app.tester.expectText("4.0 / 0.0 trays · 0% filled");
  app.tester.expectText("5.0 / 8.0 kg · 63% filled");
  app.tester.expectText("0.0 / 1.0 kg · 0% filled");
  app.tester.expectText("Group buy");
  app.tester.expectText("open");
  EXPECT_EQ(app.tester.count(byText("Join")), 3);  // "4" is no integer id
  // Picks a progress bar by its position in the tree, which follows the order of the cards.
  const auto bar = [&](int index) -> engine::PrimitiveElement& {
    return app.tester.primitive(engine::byKind(engine::PrimitiveKind::Progress).at(index));
  };
  // A full bar and a partly filled one are told apart by colour; bar 0 is the capped one.
  EXPECT_EQ(bar(0).props<engine::ProgressProps>().color, engine::Color(0xFF2E7D32));
  EXPECT_EQ(bar(2).props<engine::ProgressProps>().color, engine::Color(0xFFFF7A00));
  // The bar keeps the exact 0.625, although the text beside it is rounded. With value_or(-1) a bar
  // without a value fails the comparison.
  EXPECT_DOUBLE_EQ(bar(2).props<engine::ProgressProps>().value.value_or(-1), 0.625);
  // A customer starts none.
  app.tester.expectNoText("Create group buy");
  EXPECT_FALSE(app.tester.exists(byTooltip("Create group buy")));
  // A resize rebuilds the page and asks nothing.
  app.tester.setWindowSize({800, 600});
  app.settle();
  EXPECT_EQ(app.requestsTo("GET", kList), 1u);
}

TEST(GroupBuysPage, EmptyListsNameWhatTheRoleCanDo) {
  for (const char* role : {"customer", "farmer"}) {
    SCOPED_TRACE(role);
    testsupport::AppHarness app(role);
    EngagementBackend backend(app);
    app.go("/engagement/group-buys");
    app.waitFor("No group buys");
    // Compared as std::string, since role is a const char*.
    const bool farmer = std::string(role) == "farmer";
    EXPECT_EQ(app.tester.exists(byText("Join a group buy to unlock bulk pricing")), !farmer);
    EXPECT_EQ(app.tester.exists(byText("Create a group buy to pool demand")), farmer);
    EXPECT_EQ(app.tester.exists(byTooltip("Create group buy")), farmer);
  }
}

TEST(GroupBuysPage, TheSheetOpensTheJoinDialogWhichRefusesQuantitiesNotAboveZero) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.groupBuys = json::array({{{"id", 7},
                                    {"title", "Layer feed"},
                                    {"current_quantity", 2},
                                    {"target_quantity", 10},
                                    {"unit", "bags"},
                                    {"farmer_name", "Chisomo"},
                                    {"closes_at", "2026-12-20T18:00:00"}}});
  app.go("/engagement/group-buys");
  app.waitFor("Layer feed");
  // A tap on the card opens the sheet with the details, and the button there opens the dialog; the
  // card's own "Join" is not used here.
  app.tester.tap(byText("Layer feed"));
  app.waitFor("Join this group buy");
  app.tester.expectText("2.0 / 10.0 bags");
  app.tester.expectText("Chisomo");
  app.tester.expectText("2026-12-20T18:00:00");
  app.tester.tap(byText("Join this group buy"));
  app.waitFor("Join group buy");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Quantity to add")), "1");
  // Nothing typed, no number, zero and a negative number are all refused with the same message,
  // and the count of requests after the loop shows that none was sent.
  for (const char* typed : {"", "abc", "0", "-2"}) {
    SCOPED_TRACE(typed);
    app.tester.enterText(byFieldLabel("Quantity to add"), typed);
    // The card behind the dialog has a "Join" as well. The dialog's comes later in the tree, so
    // last() picks it.
    app.tester.tap(byText("Join").last());
    app.settle();
    EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Quantity to add")), "Enter a quantity above 0");
  }
  EXPECT_EQ(app.requestsTo("POST", "/engagement/group-buys/7/join"), 0u);
  app.tester.enterText(byFieldLabel("Quantity to add"), "2.5");
  app.tester.tap(byText("Join").last());
  // 2 + 2.5 = 4.5, which is 45% of 10. The card shows it after the join without the page being
  // opened again.
  app.waitFor("4.5 / 10.0 bags · 45% filled");
  ASSERT_EQ(backend.groupBuyJoins.size(), 1u);
  EXPECT_EQ(backend.groupBuyJoins[0]["body"].dump(), R"({"quantity":2.5})");
  app.tester.expectNoText("Join group buy");
}

TEST(GroupBuysPage, AFailedJoinSaysSoAndKeepsTheDialog) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.groupBuys = json::array({{{"id", 7}, {"title", "Layer feed"}, {"unit", "bags"}}});
  backend.fail("POST", "/engagement/group-buys/7/join");
  app.go("/engagement/group-buys");
  app.waitFor("Layer feed");
  // No dialog is open yet, so the card's "Join" is the only one and needs no last().
  app.tester.tap(byText("Join"));
  app.waitFor("Join group buy");
  app.tester.tapTwice(byText("Join").last());
  app.waitFor("Error: Server error");
  EXPECT_EQ(app.requestsTo("POST", "/engagement/group-buys/7/join"), 1u);
  app.tester.expectText("Join group buy");
  // A failed join changes nothing in the list, so it is not asked for again.
  EXPECT_EQ(app.requestsTo("GET", kList), 1u);
}

TEST(GroupBuysPage, AFarmerCreatesWithTheKeysInOrderAndTypedValuesChecked) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  app.go("/engagement/group-buys");
  app.waitFor("No group buys");
  app.tester.tap(byTooltip("Create group buy"));
  app.waitFor("Create group buy");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Unit")), "kg");
  // Title and target are still empty here, so one tap has to report three fields at once and not
  // stop at the first.
  app.tester.enterText(byFieldLabel("Product ID"), "12a");
  app.tester.tap(byText("Create"));
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Title")), "Required");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Product ID")), "Enter the product's number");
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Target quantity")), "Enter a quantity above 0");
  app.tester.enterText(byFieldLabel("Title"), "  Layer mash  ");
  app.tester.enterText(byFieldLabel("Product ID"), "12");
  // A number this time, but not above 0, so the same message has to stay while the other two
  // fields are now valid.
  app.tester.enterText(byFieldLabel("Target quantity"), "-2");
  app.tester.tap(byText("Create"));
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Target quantity")), "Enter a quantity above 0");
  EXPECT_EQ(app.requestsTo("POST", kList), 0u);
  app.tester.enterText(byFieldLabel("Target quantity"), "10");
  app.tester.enterText(byFieldLabel("Unit"), " bags ");
  app.tester.tapTwice(byText("Create"));
  app.waitFor("Layer mash");
  const auto sent = app.sent("POST", kList);
  ASSERT_EQ(sent.size(), 1u);
  // Title and unit are trimmed, the product id goes as an integer and the target as 10.0. The test
  // types neither farmer_id nor hours_valid; the page adds them. The text comparison fixes the
  // order of the keys too.
  EXPECT_EQ(
      sent[0].body,
      R"({"farmer_id":1,"title":"Layer mash","product_id":12,"target_quantity":10.0,"unit":"bags","hours_valid":72})");
  // One request when the page opened and one after the create.
  EXPECT_EQ(app.requestsTo("GET", kList), 2u);
}

TEST(GroupBuysPage, AnEmptyProductIdGoesAsNullAndAFailedCreateSaysSo) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.groupBuys = json::array({{{"id", 1}, {"title", "Old"}, {"unit", "kg"}}});
  // Scripted on the server itself to give a detail text of its own, where backend.fail would
  // answer "Server error". The page must show that detail.
  app.server.on("POST", "/api/v1/engagement/group-buys", [](const testsupport::RecordedRequest&) {
    return Reply::json({{"detail", "Title taken"}}, 422);
  });
  app.go("/engagement/group-buys");
  app.waitFor("Old");
  app.tester.tap(byTooltip("Create group buy"));
  app.waitFor("Create group buy");
  app.tester.enterText(byFieldLabel("Title"), "Mash");
  app.tester.enterText(byFieldLabel("Target quantity"), "5");
  app.tester.tap(byText("Create"));
  app.waitFor("Error: Title taken");
  // The form stays open with what was typed, so it can be corrected and sent again.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Title")), "Mash");
  const auto sent = app.sent("POST", kList);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(json::parse(sent[0].body)["product_id"], nullptr);
  // Only a successful create reloads the list.
  EXPECT_EQ(app.requestsTo("GET", kList), 1u);
}

TEST(GroupBuysPage, AFailedListShowsTryAgain) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.fail("GET", kList);
  app.go("/engagement/group-buys");
  app.waitFor("Try Again");
  // The list must answer again before the tap, or the retry would fail in the same way.
  backend.heal("GET", kList);
  app.tester.tap(byText("Try Again"));
  app.waitFor("No group buys");
}

}  // namespace
}  // namespace hub::engagement

namespace hub::engagement {
namespace {

// The user changes while the page is open. kList and the using declarations above are visible here
// because the unnamed namespace is the same one throughout a source file.
TEST(GroupBuysPage, AnotherUserGetsTheListAskedAgainAndTheirRole) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  backend.groupBuys = json::array({{{"id", 1}, {"title", "Layer feed"}, {"unit", "bags"}}});
  app.go("/engagement/group-buys");
  app.waitFor("Layer feed");
  EXPECT_FALSE(app.tester.exists(byTooltip("Create group buy")));
  UserModel farmer;
  // A different id as well as a different role from the customer who opened the page.
  farmer.id = 2;
  farmer.fullName = "Second Farmer";
  farmer.role = "farmer";
  app.signIn(farmer);
  // "Layer feed" is already on screen, so waiting for the text alone would prove nothing. The
  // second GET is what shows the list was asked for again.
  app.waitForRequests("GET", kList, 2);
  app.waitFor("Layer feed");
  // The farmer's button appears without opening the page again.
  EXPECT_TRUE(app.tester.exists(byTooltip("Create group buy")));
}

}  // namespace
}  // namespace hub::engagement
