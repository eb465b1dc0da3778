// The farm updates feed and its composer against the engagement back end.
#include <gtest/gtest.h>

#include "tests/engagement/engagement_fixture.h"

namespace hub::engagement {
namespace {

using engine::byFieldLabel;
using engine::byText;
using nlohmann::json;
using testing::EngagementBackend;

// Given without the /api/v1 prefix, as the back end's fail and heal and the harness's request
// lookups take it.
constexpr const char* kPosts = "/engagement/posts";
// This label and the next are how the tests find the composer's fields, so they must match the
// page's wording exactly.
constexpr const char* kMessage = "What's fresh today?";
constexpr const char* kQuantity = "Quantity available (optional)";

TEST(FarmerPostsPage, TheFeedReadsEachPostByWhatItHas) {
  testsupport::AppHarness app("customer");
  EngagementBackend backend(app);
  // Three shapes of post: complete, without a farmer name, and with a name only. The second falls
  // back to "Farmer", and the single " available" counted below shows that no quantity line is
  // made up for the other two.
  backend.posts = json::array({{{"farmer_name", "Chisomo"}, {"message", "Trays ready"}, {"quantity_available", 30}},
                               {{"message", "Broilers at 2 kg"}},
                               {{"farmer_name", "Tawonga"}}});
  app.go("/engagement/posts");
  app.waitFor("Trays ready");
  app.tester.expectText("30 available");
  app.tester.expectText("Farmer");
  app.tester.expectText("Tawonga");
  EXPECT_EQ(app.tester.count(engine::byTextContaining(" available")), 1);
}

TEST(FarmerPostsPage, OnlyAFarmerSeesTheComposer) {
  for (const char* role : {"customer", "farm_employee", "admin", "farmer"}) {
    SCOPED_TRACE(role);
    testsupport::AppHarness app(role);
    EngagementBackend backend(app);
    app.go("/engagement/posts");
    // Waits for the loaded feed first; otherwise a missing composer might only mean that the page
    // was not ready.
    app.waitFor("No farm updates yet");
    app.tester.expectText("Recent posts");
    // The std::string is needed because comparing two const char* would compare addresses.
    EXPECT_EQ(app.tester.exists(byText("Share an update")), std::string(role) == "farmer");
  }
}

TEST(FarmerPostsPage, WhatIsSentIsTrimmedAndTheQuantityChecked) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  app.go("/engagement/posts");
  app.waitFor("Share an update");
  // Blanks alone send nothing.
  app.tester.enterText(byFieldLabel(kMessage), "   ");
  app.tester.tap(byText("Post for 24 hours"));
  app.settle();
  EXPECT_EQ(app.requestsTo("POST", kPosts), 0u);
  // A quantity that is no number is said under its field; nothing goes.
  app.tester.enterText(byFieldLabel(kMessage), "  Fresh eggs ");
  app.tester.enterText(byFieldLabel(kQuantity), "12a");
  app.tester.tap(byText("Post for 24 hours"));
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel(kQuantity)), "Enter the quantity as a number");
  EXPECT_EQ(app.requestsTo("POST", kPosts), 0u);
  app.tester.enterText(byFieldLabel(kQuantity), "12");
  // The second tap comes while the first post may still be under way and must not send another;
  // the size check below expects exactly one.
  app.tester.tapTwice(byText("Post for 24 hours"));
  app.waitFor("Post published (24h)");
  app.waitForText("12.0 available");  // the feed reloaded with the new post
  auto sent = app.sent("POST", kPosts);
  ASSERT_EQ(sent.size(), 1u);
  // The message has lost its outer blanks, the typed 12 goes as 12.0, and the keys must come in
  // this order.
  EXPECT_EQ(sent[0].body, R"({"message":"Fresh eggs","quantity_available":12.0,"hours_valid":24})");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel(kMessage)), "");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel(kQuantity)), "");
  // An empty quantity sends no key.
  app.waitFor("Post for 24 hours");  // no longer "Posting…"
  // The quantity is left alone here: the successful post before has already emptied it.
  app.tester.enterText(byFieldLabel(kMessage), "Layers for sale");
  app.tester.tap(byText("Post for 24 hours"));
  // The number is the total since the start, the first post included, so the new one is sent[1].
  app.waitForRequests("POST", kPosts, 2);
  sent = app.sent("POST", kPosts);
  EXPECT_EQ(sent[1].body, R"({"message":"Layers for sale","hours_valid":24})");
}

TEST(FarmerPostsPage, FailuresAreSaidAndTheFieldsKept) {
  testsupport::AppHarness app("farmer");
  EngagementBackend backend(app);
  backend.fail("GET", kPosts);
  app.go("/engagement/posts");
  app.waitFor("Try Again");
  // The back end has to answer again before the tap, because the tap is what sends the new
  // request.
  backend.heal("GET", kPosts);
  app.tester.tap(byText("Try Again"));
  app.waitFor("No farm updates yet");
  backend.fail("POST", kPosts);
  app.tester.enterText(byFieldLabel(kMessage), "Fresh eggs");
  app.tester.tap(byText("Post for 24 hours"));
  app.waitFor("Server error");
  // The text stays in the field after the failure, so the farmer can post again without retyping
  // it.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel(kMessage)), "Fresh eggs");
}

}  // namespace
}  // namespace hub::engagement
