/*
 * Checks how a credit summary read from JSON is worded, banded and coloured, first on the data
 * type alone and then on screen. The summary tests call fromJson directly. The badge tests mount
 * the widget in an app harness, once in each form, and look up the drawn texts and icons. The last
 * two open a farmer's profile page, so their canned server replies have to be registered before
 * the page is visited.
 */
#include <gtest/gtest.h>

#include "engine/testing/finder.h"
#include "features/credit_score/data/credit_summary.h"
#include "features/credit_score/presentation/widgets/credit_trust_badge.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::credit_score {
namespace {

using engine::byIcon;
using engine::byText;
using nlohmann::json;

// The band comes from the raw score and the text from the rounded one, so they can seem to
// disagree: 79.6 reads "80" but is fair, and 59.5 reads "60" but is weak. The limits 80 and 60
// themselves belong to the higher band.
TEST(CreditSummary, BandsGoByTheUnroundedScore) {
  struct Case {
    // Held as json, not as a number, so that null and a string can go through the same table.
    json score;
    const char* text;
    ScoreBand band;
  };
  const Case cases[] = {
      {80, "80", ScoreBand::good},  {100, "100", ScoreBand::good}, {79.6, "80", ScoreBand::fair},
      {60, "60", ScoreBand::fair},  {59.5, "60", ScoreBand::weak}, {71.4, "71", ScoreBand::fair},
      {71, "71", ScoreBand::fair},  {0, "0", ScoreBand::weak},     {nullptr, "0", ScoreBand::weak},
      {"85", "0", ScoreBand::weak},  // a score that is not a number counts as none
  };
  for (const auto& c : cases) {
    const auto s = CreditSummary::fromJson({{"credit_score", c.score}});
    EXPECT_EQ(s.scoreText(), c.text) << c.score;
    EXPECT_EQ(s.band(), c.band) << c.score;
  }
  EXPECT_EQ(CreditSummary::fromJson({{"credit_score", 80}}).bandColour(), kGoodColour);
  EXPECT_EQ(CreditSummary::fromJson({{"credit_score", 60}}).bandColour(), kFairColour);
  EXPECT_EQ(CreditSummary::fromJson({{"credit_score", 59.5}}).bandColour(), kWeakColour);
}

TEST(CreditSummary, TextsAndTheVerifiedMark) {
  // With no fields at all, the grade becomes a dash and the counts become 0. The tier stays an
  // empty word, which is why the card line starts with a space.
  const auto empty = CreditSummary::fromJson(json::object());
  EXPECT_EQ(empty.compactText(), "Trust — · 0");
  EXPECT_EQ(empty.cardHeading(), "Credit score · —");
  EXPECT_EQ(empty.cardLine(), " tier · 0 orders · 0 reviews");
  EXPECT_FALSE(empty.verified);
  // An array in place of a record is read like an empty record and does not throw.
  EXPECT_EQ(CreditSummary::fromJson(json::array()).compactText(), "Trust — · 0");

  const auto full = CreditSummary::fromJson({{"credit_score", 71.4},
                                             {"grade", "B"},
                                             {"trust_tier", "Gold"},
                                             {"is_verified", true},
                                             {"sample_orders", 12},
                                             {"sample_reviews", 4.0}});
  EXPECT_EQ(full.compactText(), "Trust B · 71");
  EXPECT_EQ(full.cardLine(), "Gold tier · 12 orders · 4.0 reviews");  // as received
  EXPECT_TRUE(full.verified);
  // The string "true", the number 1 and null do not count as verified; there is no loose
  // conversion to bool.
  for (const json& notTrue : {json("true"), json(1), json(nullptr)})
    EXPECT_FALSE(CreditSummary::fromJson({{"is_verified", notTrue}}).verified) << notTrue;
}

// Finds the drawn text and returns its colour. A text with no colour of its own gives Color(0), so
// the empty optional is not dereferenced.
engine::Color textColour(testsupport::AppHarness& app, const std::string& text) {
  return app.tester.primitive(byText(text)).props<engine::TextProps>().style.color.value_or(engine::Color(0));
}

// The boolean picks the form: true gives the one-line chip, false the card. In the chip the score
// is part of the whole text, while the card draws it as a text of its own, hence the different
// lookups.
TEST(CreditTrustBadge, BothFormsWordAndColourTheSummary) {
  testsupport::AppHarness app;
  app.show(engine::make<CreditTrustBadge>(CreditSummary::fromJson(json::object()), true));
  EXPECT_EQ(textColour(app, "Trust — · 0"), kWeakColour);
  EXPECT_FALSE(app.tester.exists(byIcon("verified")));
  EXPECT_TRUE(app.tester.exists(byIcon("account_balance")));

  app.show(engine::make<CreditTrustBadge>(CreditSummary::fromJson(json::object()), false));
  app.tester.expectText("Credit score · —");
  app.tester.expectText(" tier · 0 orders · 0 reviews");
  EXPECT_EQ(textColour(app, "0"), kWeakColour);
  EXPECT_FALSE(app.tester.exists(byIcon("verified")));

  // 79.6 is shown as 80 yet must keep the fair colour, so the widget cannot derive the colour from
  // the number it displays.
  const json verified = {{"credit_score", 79.6}, {"grade", "B"}, {"is_verified", true}};
  app.show(engine::make<CreditTrustBadge>(CreditSummary::fromJson(verified), true));
  EXPECT_EQ(textColour(app, "Trust B · 80"), kFairColour);
  EXPECT_TRUE(app.tester.exists(byIcon("verified")));
  app.show(engine::make<CreditTrustBadge>(CreditSummary::fromJson(verified), false));
  EXPECT_EQ(textColour(app, "80"), kFairColour);
  EXPECT_TRUE(app.tester.exists(byIcon("verified")));

  app.show(engine::make<CreditTrustBadge>(CreditSummary::fromJson(json{{"credit_score", 80}, {"is_verified", "true"}}),
                                          false));
  EXPECT_EQ(textColour(app, "80"), kGoodColour);
  EXPECT_FALSE(app.tester.exists(byIcon("verified")));
}

TEST(CreditTrustBadge, ThePublicProfileOfAFarmerShowsTheCard) {
  testsupport::AppHarness app("customer");
  app.server.onJson("GET", "/api/v1/users/7/profile",
                    {{"full_name", "Chikondi Phiri"}, {"role", "farmer"}, {"farms", json::array()}});
  app.server.onJson("GET", "/api/v1/credit-score/farmers/7/summary",
                    {{"credit_score", 84.2}, {"grade", "A"}, {"trust_tier", "Gold"}, {"sample_orders", 30}});
  app.go("/users/7/profile");
  app.waitFor("Chikondi Phiri");
  // Waited for apart from the name, because the summary comes from a second request that may be
  // answered later.
  app.waitFor("Credit score · A");
  app.tester.expectText("Gold tier · 30 orders · 0 reviews");
  EXPECT_EQ(textColour(app, "84"), kGoodColour);
}

TEST(CreditTrustBadge, ASummaryThatIsNotARecordShowsNoBadge) {
  testsupport::AppHarness app("customer");
  app.server.onJson("GET", "/api/v1/users/7/profile",
                    {{"full_name", "Chikondi Phiri"}, {"role", "farmer"}, {"farms", json::array()}});
  app.server.onJson("GET", "/api/v1/credit-score/farmers/7/summary", json::array({1, 2}));
  app.go("/users/7/profile");
  app.waitFor("Chikondi Phiri");
  // Gives the summary reply time to be handled. Without this the absence check could pass merely
  // because the badge had not been built yet.
  app.settle();
  app.tester.expectNoText("Credit score · —");  // an empty summary's badge, scored 0
}

}  // namespace
}  // namespace hub::credit_score
