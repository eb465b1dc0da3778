// The production profile against the fake back end.

#include "tests/farms/farm_test_support.h"

namespace hub::farms_test {
namespace {

using namespace engine;
using testsupport::RecordedRequest;
using testsupport::Reply;

// The fake back end keeps one profile in `stored`: GET answers 404 while it is null, and POST
// fills it. The test takes the form through three rejected taps, one accepted create and one
// update.
TEST(FarmProfile, AFarmWithoutAProfileCreatesOneAndThenUpdatesIt) {
  AppHarness app("farmer", kWithLocalFarms);
  Json stored;
  app.server.on("GET", "/api/v1/farmers/farms/5/profile", [&](const RecordedRequest&) {
    return stored.is_null() ? Reply::json({{"detail", "Profile not found"}}, 404) : Reply::json(stored);
  });
  app.server.on("POST", "/api/v1/farmers/farms/5/profile", [&](const RecordedRequest& r) {
    stored = r.json();
    stored.erase("initial_male_count");  // an answer without the key shows 0
    return Reply::json(stored);
  });
  app.server.onJson("PUT", "/api/v1/farmers/farms/5/profile", Json::object());
  app.go("/farms/5/profile");
  app.settle();
  app.waitFor("Create Profile");
  // With no profile behind it the count starts empty; the 0 checked further down appears after the
  // save.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Male Count")), "");

  app.tester.tap(byText("Create Profile"));
  app.waitFor("Please select farm type and production focus");
  app.tester.tap(byText("Medium"));
  app.tester.select(byKind(PrimitiveKind::Dropdown), "Eggs");
  app.tester.enterText(byFieldLabel("Male Count"), "-3");
  app.tester.tap(byText("Create Profile"));
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Male Count")), "Invalid count");
  // The bad count has to go first, since with -3 in place the tap ends at the field's own error.
  // With it empty, the tap gets as far as turning the prices into numbers, where cheap fails and
  // no POST goes out.
  app.tester.enterText(byFieldLabel("Male Count"), "");
  app.tester.enterText(byFieldLabel("Female Count"), "250");
  app.tester.enterText(byFieldLabel("Size S"), " 120 ");
  app.tester.enterText(byFieldLabel("Size L"), "cheap");
  app.tester.tap(byText("Create Profile"));
  app.waitFor("Error: Invalid number: cheap");
  EXPECT_TRUE(app.sent("POST", "/farmers/farms/5/profile").empty());

  app.tester.enterText(byFieldLabel("Size L"), "");
  app.tester.tap(byText("Create Profile"));
  app.waitFor("Farm profile saved successfully");
  app.waitFor("Update Profile");
  auto posts = app.sent("POST", "/farmers/farms/5/profile");
  ASSERT_EQ(posts.size(), 1u);
  // The choices travel as lower-case words, an empty count as 0, and empty text or price fields as
  // null. The price typed as " 120 " is trimmed and sent as the number 120.0.
  EXPECT_EQ(posts[0].json(), (Json{{"farm_type", "medium"},
                                   {"production_focus", "eggs"},
                                   {"initial_male_count", 0},
                                   {"initial_female_count", 250},
                                   {"country", nullptr},
                                   {"region", nullptr},
                                   {"district", nullptr},
                                   {"default_egg_price_s_mwk", 120.0},
                                   {"default_egg_price_m_mwk", nullptr},
                                   {"default_egg_price_l_mwk", nullptr},
                                   {"default_egg_price_xl_mwk", nullptr}}));
  // The answer to the POST had no male count, so this 0 is how the page reads a missing key.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Male Count")), "0");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Size S")), "120.0");

  // The button now sends a PUT, and the POST count staying at 1 shows that the second save did not
  // create again.
  app.tester.tap(byText("Update Profile"));
  app.waitForRequests("PUT", "/farmers/farms/5/profile");
  EXPECT_EQ(app.sent("POST", "/farmers/farms/5/profile").size(), 1u);
}

TEST(FarmProfile, OnlyANotFoundCountsAsNoProfile) {
  AppHarness app("farmer", kWithLocalFarms);
  // A 500 says nothing about whether a profile exists, so the page must offer Retry and not the
  // empty create form.
  app.server.onJson("GET", "/api/v1/farmers/farms/5/profile", {{"detail", "down"}}, 500);
  app.go("/farms/5/profile");
  app.settle();
  app.waitFor("Retry");
  EXPECT_TRUE(app.tester.exists(byTextContaining("Failed to load profile: ")));
  EXPECT_FALSE(app.tester.exists(byText("Create Profile")));
  // Replaces the failing answer before Retry is tapped. The body leaves out the female count,
  // which shows as 0, and gives one price as a string, whose text 95.50 is kept.
  app.server.onJson("GET", "/api/v1/farmers/farms/5/profile",
                    {{"farm_type", "large"},
                     {"production_focus", "mixed"},
                     {"initial_male_count", 12},
                     {"default_egg_price_m_mwk", "95.50"},
                     {"country", "Malawi"}});
  app.tester.tap(byText("Retry"));
  app.waitFor("Update Profile");
  EXPECT_TRUE(app.tester.isSelected(byText("Large")));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Male Count")), "12");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Female Count")), "0");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Size M")), "95.50");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Country")), "Malawi");
  EXPECT_TRUE(app.sent("POST", "/farmers/farms/5/profile").empty());
}

}  // namespace
}  // namespace hub::farms_test
