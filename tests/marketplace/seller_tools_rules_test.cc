// The rules the seller tools show their records by, without a page.

#include <gtest/gtest.h>

#include "features/credit_score/data/credit_report.h"
#include "features/market_intelligence/data/board_entries.h"
#include "features/seller_tools/data/sell_assist.h"

namespace hub {
namespace {

using nlohmann::json;
namespace mi = market_intelligence;

// Calls the rule functions behind the seller screens directly and compares the texts, colours,
// optionals and JSON bodies they return, with no app or back end running. Most inputs are JSON
// records written in the test, parsed by the code under test and then read as display text. The
// tests share no state, so they can run in any order. Where a body is compared as dumped text, key
// order and number format are part of the rule, not just the values.
TEST(BoardRules, PagerShowsAboveOnePageAndStopsAtTheEnds) {
  struct Case {
    int page;
    std::int64_t total;
    bool shown;
    std::string label;
    bool back, next;
  };
  // Pages hold 20 entries: 20 fit on one page and hide the pager, 21 need a second, and 41 need
  // three, so page 2 of 41 has a neighbour on both sides.
  const Case cases[] = {{1, 20, false, "Page 1 / 1", false, false},
                        {1, 21, true, "Page 1 / 2", false, true},
                        {2, 40, true, "Page 2 / 2", true, false},
                        {2, 41, true, "Page 2 / 3", true, true}};
  for (const auto& c : cases) {
    const auto p = mi::boardPager(c.page, c.total);
    EXPECT_EQ(p.shown, c.shown) << c.total;
    EXPECT_EQ(p.label, c.label);
    EXPECT_EQ(p.canGoBack, c.back) << c.page << "/" << c.total;
    EXPECT_EQ(p.canGoOn, c.next) << c.page << "/" << c.total;
  }
}

TEST(BoardRules, DemandLevelsReadCaseBlindWithTheirBadgeAndColour) {
  struct Case {
    json level;
    std::string badge;
    engine::Color colour;
  };
  // A level outside the three known ones still gets a badge with its first letter raised, but
  // takes the same fallback colour as a missing level.
  const Case cases[] = {{"HIGH", "High Demand", 0xFFC62828}, {"medium", "Medium Demand", 0xFFF9A825},
                        {"low", "Low Demand", 0xFF43A047},   {"urgent", "Urgent Demand", 0xFF78716C},
                        {nullptr, " Demand", 0xFF78716C},    {"x", "X Demand", 0xFF78716C}};
  for (const auto& c : cases) {
    // The null row stands for an entry without the key. Its level comes back empty, which is why
    // the expected badge starts with a space.
    const json entry = c.level.is_null() ? json::object() : json{{"demand_level", c.level}};
    const std::string level = mi::demandLevelOf(entry);
    EXPECT_EQ(mi::demandBadgeText(level), c.badge);
    EXPECT_EQ(mi::demandLevelLook(level).colour, c.colour) << c.badge;
  }
}

TEST(BoardRules, DatesKeepTheWallClockTheyWereWrittenWith) {
  // The first time is 21:30 in UTC, yet hour 23 is expected: the offset is read past, not applied.
  // The same holds for the Z time, so the result does not depend on the machine's time zone.
  const json entry = {
      {"effective_date", "2026-12-14T23:30:00+02:00"}, {"created_at", "2026-12-14T08:35:00Z"}, {"bad", "14/12/2026"}};
  auto effective = mi::writtenDate(entry, "effective_date");
  ASSERT_TRUE(effective);
  EXPECT_EQ(effective->hour(), 23);
  EXPECT_EQ(effective->day(), 14);
  auto created = mi::writtenDate(entry, "created_at");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->hour(), 8);
  EXPECT_FALSE(mi::writtenDate(entry, "bad"));
  EXPECT_FALSE(mi::writtenDate(entry, "missing"));
}

TEST(BoardRules, QueryLeavesOutWhatIsNotSet) {
  using Query = std::vector<std::pair<std::string, std::string>>;
  // A region of spaces counts as unset, and a real one is trimmed. The query is a vector of pairs,
  // so the order of the parameters is compared too.
  EXPECT_EQ(mi::boardQuery({.page = 3, .region = "   "}), (Query{{"page", "3"}, {"page_size", "20"}}));
  EXPECT_EQ(
      mi::boardQuery({.page = 1, .categoryId = 4, .demandLevel = "high", .region = " Lilongwe "}),
      (Query{
          {"page", "1"}, {"page_size", "20"}, {"category_id", "4"}, {"demand_level", "high"}, {"region", "Lilongwe"}}));
}

TEST(BoardRules, PageAverageCountsOnlyNumericPrices) {
  const auto avg = [](std::vector<json> entries) { return mi::pageAveragePrice(entries); };
  // 10 + 20 + 25 is 55, and 55 / 3 is 18.333, shown with two decimals.
  EXPECT_EQ(mi::averagePriceText(*avg({{{"price_per_unit", 10}}, {{"price_per_unit", 20}}, {{"price_per_unit", 25}}})),
            "18.33");
  // The entry without a price and the one whose price is a string drop out of both the sum and the
  // count: 10 / 1, not 10 / 3 or 40 / 2.
  EXPECT_EQ(mi::averagePriceText(*avg({{{"price_per_unit", 10}}, json::object(), {{"price_per_unit", "30"}}})),
            "10.00");
  EXPECT_EQ(mi::averagePriceText(*DecimalAmount::parse("1250.5")), "1250.50");
  // With no numeric price there is no average at all, rather than a zero that would read as a real
  // price.
  EXPECT_FALSE(avg({json::object()}));
  EXPECT_FALSE(avg({}));
  // A missing price reads as 0, and the other missing parts leave their spaces and slash standing.
  EXPECT_EQ(mi::priceEntryTitle(json::object()), "0  / ");
  EXPECT_EQ(mi::priceEntrySubtitle({{"effective_date", "not a date"}}), "All regions");
}

TEST(BoardRules, PriceDraftRefusalsAndBody) {
  for (const char* bad : {"0", "-1", "abc", "", "  "})
    EXPECT_EQ(mi::PriceEntryDraft::priceError(bad), "Enter a valid price");
  EXPECT_FALSE(mi::PriceEntryDraft::priceError(" 12.5 "));
  EXPECT_EQ(mi::PriceEntryDraft::unitError("  "), "Required");
  EXPECT_EQ(mi::PriceEntryDraft::categoryError(std::nullopt), "Select a category");
  // Blank text is handled per field: region and source become null but keep their keys, while
  // currency falls back to MWK. Price and unit are trimmed, and the price goes out as a number.
  mi::PriceEntryDraft d{.categoryId = 2,
                        .region = "  ",
                        .price = " 12.5 ",
                        .unit = " tray ",
                        .currency = " ",
                        .source = "",
                        .effectiveDate = platform::DateTime::local(2026, 12, 20)};
  // These keys are not in alphabetical order, which a plain nlohmann::json would impose, so toJson
  // has to keep the order of insertion.
  EXPECT_EQ(d.toJson().dump(),
            R"({"category_id":2,"region":null,"price_per_unit":12.5,"unit":"tray","currency":"MWK","source":null,)"
            R"("effective_date":"2026-12-20T00:00:00.000"})");
}

TEST(SellAssistRules, ResultLinesTakeTheFirstPresentKey) {
  auto r = seller_tools::SellAssistResult::fromJson({{"suggested_price", 1200}, {"price", 900}, {"status", "ok"}});
  EXPECT_EQ(r.price, "Suggested price: 1200 MWK");
  EXPECT_EQ(r.message, "ok");
  EXPECT_FALSE(r.market);
  // A null suggested_price counts as absent, so price is used instead. The number keeps its JSON
  // form: 900.0 shows its decimal where the integer 1200 above shows none.
  r = seller_tools::SellAssistResult::fromJson(
      {{"suggested_price", nullptr}, {"price", 900.0}, {"market_average", 950}, {"auto_accept_threshold", 800}});
  EXPECT_EQ(r.price, "Suggested price: 900.0 MWK");
  EXPECT_EQ(r.market, "Market average: 950 MWK");
  EXPECT_EQ(r.threshold, "Auto-accept below: 800 MWK");
  EXPECT_FALSE(r.message);
}

TEST(SellAssistRules, RuleFormReadsOnlyTheBooleanTrueAndRefusesNonNumbers) {
  using Form = seller_tools::SellAssistRuleForm;
  EXPECT_FALSE(Form::fromJson({{"enabled", "true"}}).enabled);
  const auto loaded = Form::fromJson({{"enabled", true}, {"auto_accept_min_total", 5000}, {"min_price", nullptr}});
  EXPECT_TRUE(loaded.enabled);
  EXPECT_EQ(loaded.minTotal, "5000");
  EXPECT_EQ(loaded.minPrice, "");
  // Empty minimums mean "not set" and are left out of the body, whereas auto_confirm_pending is
  // sent even from an untouched form.
  EXPECT_EQ(Form{}.toJson().dump(), R"({"enabled":false,"auto_confirm_pending":true})");
  EXPECT_EQ((Form{.enabled = true, .minTotal = " 250 ", .minPrice = "1.5"}.toJson().dump()),
            R"({"enabled":true,"auto_accept_min_total":250.0,"min_price":1.5,"auto_confirm_pending":true})");
  // Spaces alone are refused although empty text is allowed. toJson throws on such text, so a
  // caller has to ask minimumError first.
  for (const char* bad : {"   ", "abc", "12a"}) EXPECT_TRUE(Form::minimumError(bad)) << '"' << bad << '"';
  EXPECT_THROW((Form{.minTotal = " "}.toJson()), std::logic_error);
}

TEST(SellAssistRules, SavedMessageCountsConfirmedOrders) {
  EXPECT_EQ(seller_tools::rulesSavedMessage({{"confirmed", 3}}), "Rules saved · 3 order(s) auto-confirmed");
  // confirmed_orders wins over confirmed when both are there; a zero, null or missing count drops
  // the second half of the message.
  EXPECT_EQ(seller_tools::rulesSavedMessage({{"confirmed_orders", 2}, {"confirmed", 9}}),
            "Rules saved · 2 order(s) auto-confirmed");
  EXPECT_EQ(seller_tools::rulesSavedMessage({{"confirmed_orders", 0}}), "Rules saved");
  EXPECT_EQ(seller_tools::rulesSavedMessage({{"confirmed_orders", nullptr}}), "Rules saved");
  EXPECT_EQ(seller_tools::rulesSavedMessage(json::object()), "Rules saved");
}

TEST(CreditReportRules, BandsGoByTheUnroundedScore) {
  struct Case {
    double score;
    std::string text;
    engine::Color overall, component;
  };
  // 79.6 is shown as "80" but keeps the colour of the band below 80, so text and colour can seem
  // to disagree. Components reach the top colour at 70, the overall score at 80.
  const Case cases[] = {{80, "80", 0xFF2E7D32, 0xFF2E7D32},   {79.6, "80", 0xFFF9A825, 0xFF2E7D32},
                        {70, "70", 0xFFF9A825, 0xFF2E7D32},   {69.6, "70", 0xFFF9A825, 0xFFF9A825},
                        {59.9, "60", 0xFFC62828, 0xFFF9A825}, {49.5, "50", 0xFFC62828, 0xFFC62828}};
  for (const auto& c : cases) {
    EXPECT_EQ(credit_score::wholeNumberText(c.score), c.text);
    EXPECT_EQ(credit_score::overallScoreColour(c.score), c.overall) << c.score;
    EXPECT_EQ(credit_score::componentScoreColour(c.score), c.component) << c.score;
  }
}

TEST(CreditReportRules, MissingKeysFallBack) {
  // The eligibility flag given as the string "true" must not count as met, and the stray 3 among
  // the components must be skipped without failing the whole report.
  const auto r = credit_score::CreditReport::fromJson(
      {{"credit_score", 85},
       {"eligibility", {{"marketplace_trust_badge", "true"}, {"credit_program_eligible", true}}},
       {"components", {{{"label", "Ratings"}, {"summary", "Few reviews"}}, 3}},
       {"tips", {{{"title", "Log daily"}}}},
       {"marketplace_stats", {{"delivered_orders", 12}, {"fulfillment_rate_pct", 87.5}}}});
  EXPECT_EQ(r.farmerName, "Your profile");
  EXPECT_EQ(r.grade, "—");
  EXPECT_EQ(r.tier, "Building");
  // Four checks are listed although the input names two, so an absent key does not shorten the
  // list.
  ASSERT_EQ(r.eligibility.size(), 4u);
  EXPECT_FALSE(r.eligibility[0].met);
  EXPECT_TRUE(r.eligibility[2].met);
  ASSERT_EQ(r.components.size(), 1u);
  // A missing component score is shown as a dash, while its fraction is 0 so that it can still be
  // drawn.
  EXPECT_EQ(r.breakdownLines(), std::vector<std::string>{"Ratings: —/100 — Few reviews"});
  EXPECT_EQ(r.components[0].fraction(), 0);
  ASSERT_EQ(r.tips.size(), 1u);
  EXPECT_EQ(r.tips[0].icon(), "info");
  EXPECT_EQ(r.deliveredOrders, "12");
  EXPECT_EQ(r.paidOrders, "0");
  // 87.5 rounds up to 88. A missing rate reads as a dash, unlike a missing count, which reads as
  // "0".
  EXPECT_EQ(r.fulfillmentRate, "88");
  EXPECT_EQ(r.settlementRate, "—");
  EXPECT_THROW(credit_score::CreditReport::fromJson(json::array()), std::runtime_error);
}

}  // namespace
}  // namespace hub
