// Rules of the feed lot, feed usage, treatment and sales records, without a page.

#include <gtest/gtest.h>

#include "features/feed_records/data/feed_lot_choice.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "features/feed_records/data/feed_lot_metrics.h"
#include "features/feed_records/data/feed_usage_record_values.h"
#include "features/feed_records/data/health_treatment_values.h"
#include "features/feed_records/data/sales_record_values.h"
#include "feed_lot_test_support.h"

namespace hub::farm_records::records_test {

using feed_records::applyFeedLot;
using feed_records::feedCostError;
using feed_records::FeedLotChange;
using feed_records::feedLotChangeFrom;
using feed_records::FeedLotChoice;
using feed_records::feedLotCreateBody;
using feed_records::feedLotDateLine;
using feed_records::feedLotEditBody;
using feed_records::feedLotGroupIds;
using feed_records::feedLotMetrics;
using feed_records::feedLotSummaryLine;
using feed_records::feedQuantityError;
using feed_records::FeedUsageEntry;
using feed_records::feedUsageRecordBody;
using feed_records::feedUsageTotals;
using feed_records::formatKilograms;
using feed_records::kUsageEndBeforeStart;
using feed_records::NewFeedLot;
using feed_records::offeredGroupIds;
using feed_records::otherRecordBody;
using feed_records::remainingKgOf;
using feed_records::remainingKgText;
using feed_records::saleAmountError;
using feed_records::saleQuantityError;
using feed_records::saleRecordBody;
using feed_records::TreatmentEntry;
using feed_records::treatmentRecordBody;
using feed_records::usagePeriodError;
using feed_records::withdrawalActive;
namespace {

TEST(FeedLotRecord, GroupIdsAreAnOrderedSetOfWholeNumbers) {
  // In the mixed list 9.7 is cut to 9, the text "3" and the null are skipped, and the later 9 is
  // dropped as a duplicate. The ids keep the order of first appearance, so the result is 9, 4 and
  // not sorted. A text in place of the list gives no ids.
  const std::pair<json, std::vector<std::int64_t>> cases[] = {
      {{{"group_ids", {4, 9}}}, {4, 9}},
      {{{"group_ids", {9.7, "3", nullptr, 4, 9}}}, {9, 4}},
      {{{"group_ids", "4,9"}}, {}},
      {json::object(), {}},
  };
  for (const auto& [lot, ids] : cases) EXPECT_EQ(feedLotGroupIds(lot), ids) << lot;
}

TEST(FeedLotRecord, CreateBodySendsWholeUtcDaysAndDropsWhatIsNotGiven) {
  NewFeedLot lot{.name = " Layer mash ", .feedType = "layer", .totalQuantityKg = 50, .start = {2024, 3, 5}};
  // A negative cost counts as not given, so its key is missing from the body below.
  lot.purchaseCost = "-3";
  // An open end is sent as an explicit null, while cost, notes and group ids are left out when
  // there is nothing to send. The name is trimmed.
  EXPECT_EQ(feedLotCreateBody(lot), (json{{"feed_name", "Layer mash"},
                                          {"feed_type", "layer"},
                                          {"total_quantity_kg", 50.0},
                                          {"usage_start", "2024-03-05T00:00:00.000Z"},
                                          {"usage_end", nullptr},
                                          {"scope", "whole_farm"}}));
  // The same lot is now bound to groups, with every optional field filled in.
  lot.wholeFarm = false;
  lot.groupIds = {7, 2};
  lot.end = engine::CalendarDate{2024, 12, 31};
  lot.notes = " Supplier A ";
  lot.purchaseCost = " 1200.5 ";
  const json body = feedLotCreateBody(lot);
  // The start is sent as the first second of its UTC day and the end as the last, so the final day
  // counts in full.
  EXPECT_EQ(body["usage_end"], "2024-12-31T23:59:59.000Z");
  // The chosen order is kept: 7 before 2.
  EXPECT_EQ(body["group_ids"], json({7, 2}));
  EXPECT_EQ(body["notes"], "Supplier A");
  EXPECT_EQ(body["total_purchase_cost_mwk"], 1200.5);
  // The end may fall on the start day, which makes a period of one day, but not before it.
  EXPECT_EQ(usagePeriodError({2024, 3, 5}, engine::CalendarDate{2024, 3, 4}), kUsageEndBeforeStart);
  EXPECT_EQ(usagePeriodError({2024, 3, 5}, engine::CalendarDate{2024, 3, 5}), std::nullopt);
}

TEST(FeedLotRecord, EditStartsFromTheStoredUtcDaysAndClearsACostThatIsNotPositive) {
  ZoneScope zone("Pacific/Auckland");  // far ahead of UTC: a late UTC hour is the next local day
  const json lot = {{"feed_name", "Mash"},
                    {"total_purchase_cost_mwk", 12000},
                    {"usage_start", "2024-03-05T00:00:00Z"},
                    {"usage_end", "2024-03-09T23:59:59.000Z"}};
  // The second argument is the day to fall back on when the lot has no start.
  FeedLotChange change = feedLotChangeFrom(lot, {2030, 1, 1});
  // The stored whole number comes back as text with a decimal, ready for the input field.
  EXPECT_EQ(change.purchaseCost, "12000.0");
  EXPECT_EQ(change.start, (engine::CalendarDate{2024, 3, 5}));
  // 23:59:59 UTC on 9 March is already 10 March in Auckland. Reading the local day would move the
  // end by one day with each edit.
  EXPECT_EQ(change.end, (engine::CalendarDate{2024, 3, 9}));
  EXPECT_EQ(feedLotChangeFrom(json::object(), {2030, 1, 1}).start, (engine::CalendarDate{2030, 1, 1}));
  // Unlike the create body, which leaves the key out, the edit body sends null, so that a stored
  // cost is cleared. Empty, zero and unreadable text all count as no cost.
  for (const char* cost : {"", "0", "abc"}) {
    change.purchaseCost = cost;
    EXPECT_EQ(feedLotEditBody(change)["total_purchase_cost_mwk"], nullptr) << cost;
  }
  change.notes = "  ";
  EXPECT_EQ(feedLotEditBody(change)["notes"], nullptr);
  // The end day read from the lot goes out as the same instant it came in as.
  EXPECT_EQ(feedLotEditBody(change)["usage_end"], "2024-03-09T23:59:59.000Z");
}

TEST(FeedLotRecord, MetricsHaveSevenRowsOrEightWithBaselineUnits) {
  // The list holds two entries for each row, so seven rows give 14 and eight give 16. A baseline
  // of 0 is a value and adds its row; null is treated like a missing key.
  EXPECT_EQ(feedLotMetrics(json::object()).size(), 14u);
  EXPECT_EQ(feedLotMetrics({{"baseline_units_sum", 0}}).size(), 16u);
  EXPECT_EQ(feedLotMetrics({{"baseline_units_sum", nullptr}}).size(), 14u);
  // At most two decimals, without trailing zeros: 12.346 rounds to 12.35, and 40.0 becomes 40.
  const std::pair<double, const char*> kilograms[] = {
      {12.346, "12.35"}, {40.0, "40"}, {0.25, "0.25"}, {1234.5, "1234.5"}};
  for (const auto& [kg, text] : kilograms) EXPECT_EQ(formatKilograms(kg), text);
  // A quantity that is not a number counts as 0 kg here, and a missing text leaves a gap or a
  // dash.
  EXPECT_EQ(feedLotSummaryLine({{"total_quantity_kg", "abc"}}), " · — · 0 kg total");
  // An end without a start is not enough for a date line.
  EXPECT_EQ(feedLotDateLine({{"usage_end", "2025-03-07T00:00:00Z"}}), std::nullopt);
}

TEST(FeedLotChoiceRule, ApplyingALotCopiesTypeAndScope) {
  // Lot 1 is for the whole farm, lot 2 for two groups but with an empty type, and lot 3 for groups
  // with none listed and no type at all.
  const std::vector<json> lots = {{{"id", 1}, {"scope", "whole_farm"}, {"feed_type", "layer"}},
                                  {{"id", 2}, {"scope", "groups"}, {"group_ids", {4, 9}}, {"feed_type", ""}},
                                  {{"id", 3}, {"scope", "groups"}, {"group_ids", json::array()}}};
  struct Case {
    std::int64_t lot;
    std::optional<std::int64_t> groupBefore, groupAfter;
    bool byGroup;
    std::optional<std::string> feedType;
  };
  // Lot 1 clears group 9. Lot 2 keeps 9, which it lists, but replaces 2 with its first group, 4.
  // Lot 3 has no group to offer, so 4 is cleared although the choice stays by group. "grower"
  // survives wherever the lot names no type.
  const Case cases[] = {{1, 9, std::nullopt, false, "layer"},
                        {2, 9, 9, true, "grower"},
                        {2, 2, 4, true, "grower"},
                        {3, 4, std::nullopt, true, "grower"}};
  for (const auto& c : cases) {
    // The choice starts as not by group, so a true afterwards must come from the lot.
    FeedLotChoice choice{.feedType = "grower", .byGroup = false, .groupId = c.groupBefore};
    ASSERT_TRUE(applyFeedLot(lots, c.lot, choice));
    EXPECT_EQ(choice.lotId, c.lot);
    EXPECT_EQ(choice.groupId, c.groupAfter) << c.lot;
    EXPECT_EQ(choice.byGroup, c.byGroup) << c.lot;
    EXPECT_EQ(choice.feedType, c.feedType) << c.lot;
  }
  FeedLotChoice untouched;
  // An unknown lot id is reported as false and leaves the choice without a lot.
  EXPECT_FALSE(applyFeedLot(lots, 77, untouched));
  EXPECT_FALSE(untouched.lotId);
  // A lot for groups narrows the offer to its own ids; a lot for the whole farm leaves the list as
  // it is.
  EXPECT_EQ(offeredGroupIds({1, 4, 9, 12}, &lots[1]), (std::vector<std::int64_t>{4, 9}));
  EXPECT_EQ(offeredGroupIds({1, 4}, &lots[0]), (std::vector<std::int64_t>{1, 4}));
  // A number sent as text is read too. Null stays "unknown" and does not turn into 0 kg.
  EXPECT_EQ(remainingKgOf({{"remaining_kg", "12.5"}}), 12.5);
  EXPECT_EQ(remainingKgOf({{"remaining_kg", nullptr}}), std::nullopt);
  // This text always has two decimals, unlike formatKilograms, which would give 12.5.
  EXPECT_EQ(remainingKgText(12.5), "12.50 kg");
}

TEST(FeedUsageRecord, BodyKeepsTypedTextAndSendsIdsOnlyWhenChosen) {
  // The day carries 15:00 to show that the body cuts it to midnight.
  FeedUsageEntry entry{.farmId = 5,
                       .day = platform::DateTime::local(2025, 3, 5, 15),
                       .feedType = "layer",
                       .brand = "  ",
                       .quantityKg = 2.5,
                       .costPerUnit = ""};
  // A brand of two blanks is sent as typed. An empty cost becomes 0.0, other texts not given
  // become null, and the lot and group keys are absent until an id is chosen.
  EXPECT_EQ(feedUsageRecordBody(entry), (json{{"farm_id", 5},
                                              {"feed_date", "2025-03-05T00:00:00.000"},
                                              {"feed_type", "layer"},
                                              {"feed_brand", "  "},
                                              {"batch_identifier", nullptr},
                                              {"quantity_used", 2.5},
                                              {"cost_per_unit", 0.0},
                                              {"feeding_method", nullptr},
                                              {"notes", nullptr}}));
  entry.feedLotId = 8;
  entry.groupId = 4;
  entry.costPerUnit = "0";
  const json body = feedUsageRecordBody(entry);
  EXPECT_EQ(body["feed_lot_id"], 8);
  EXPECT_EQ(body["group_id"], 4);
  EXPECT_FALSE(body.contains("batch_id"));
  // Only empty text is "Required". Text that is no number gets the same message as zero or a
  // negative quantity.
  const std::pair<const char*, std::optional<std::string>> quantities[] = {{"", "Required"},
                                                                           {"0", "Must be positive"},
                                                                           {"-1", "Must be positive"},
                                                                           {"abc", "Must be positive"},
                                                                           {"0.5", std::nullopt}};
  for (const auto& [text, error] : quantities) EXPECT_EQ(feedQuantityError(text), error) << text;
  // A cost may be left empty or be zero, unlike the quantity.
  const std::pair<const char*, std::optional<std::string>> costs[] = {
      {"", std::nullopt}, {"0", std::nullopt}, {"-1", "Invalid cost"}, {"x", "Invalid cost"}};
  for (const auto& [text, error] : costs) EXPECT_EQ(feedCostError(text), error) << text;
  // The first record costs 10 × 2.5 = 25. The second has no cost, so it adds its 4.5 kg and
  // nothing to the money.
  const auto totals = feedUsageTotals({{{"quantity_used", 10}, {"cost_per_unit", 2.5}}, {{"quantity_used", 4.5}}});
  EXPECT_DOUBLE_EQ(totals.kilograms, 14.5);
  EXPECT_EQ(totals.cost, DecimalAmount::fromInteger(25));
}

TEST(TreatmentRecord, AWithdrawalEndingTodayRunsUntilTheDayIsOver) {
  ZoneScope zone("Africa/Blantyre");
  // Half an hour before the day ends, so an end taken as the start of 5 March would already be
  // over.
  const auto now = platform::DateTime::local(2025, 3, 5, 23, 30);
  // A bare date or a zoneless midnight stands for the whole day. Any other time, and any time with
  // a zone, is an exact moment: 22:00Z is 00:00 on 6 March at UTC+2, still ahead of 23:30. Null or
  // unreadable text means no withdrawal.
  const std::pair<json, bool> cases[] = {
      {"2025-03-05", true},  // today, a bare date: active through the whole day
      {"2025-03-06", true},
      {"2025-03-04", false},
      {"2025-03-05T00:00:00", true},      // a zoneless midnight is the bare date written out
      {"2025-03-05T00:00:00.000", true},  // as the forms write days
      {"2025-03-05 00:00", true},
      {"2025-03-04T00:00:00", false},
      {"2025-03-05T23:00:00", false},   // a time of day is that moment
      {"2025-03-05T22:00:00Z", true},   // 00:00 on 6 March here
      {"2025-03-05T00:00:00Z", false},  // a midnight with a zone is that instant (02:00 here)
      {"2025-03-05T00:00:00+02:00", false},
      {nullptr, false},
      {"soon", false},
  };
  for (const auto& [end, active] : cases)
    EXPECT_EQ(withdrawalActive({{"withdrawal_end_date", end}}, now), active) << end;
  // The end is exclusive: at 00:00 on the next day the withdrawal is over, for both ways of
  // writing the day.
  EXPECT_FALSE(withdrawalActive({{"withdrawal_end_date", "2025-03-05"}}, platform::DateTime::local(2025, 3, 6)));
  EXPECT_FALSE(
      withdrawalActive({{"withdrawal_end_date", "2025-03-05T00:00:00"}}, platform::DateTime::local(2025, 3, 6)));
  // A zone whose clocks skip that midnight: the bare date still runs through its day.
  ZoneScope santiago("America/Santiago");
  // 00:00 on 8 September 2024 does not exist in this zone. The withdrawal must still last until 9
  // September begins, so 23:30 is inside and 00:30 the next day is outside.
  EXPECT_TRUE(withdrawalActive({{"withdrawal_end_date", "2024-09-08"}}, platform::DateTime::local(2024, 9, 8, 23, 30)));
  EXPECT_FALSE(withdrawalActive({{"withdrawal_end_date", "2024-09-08"}}, platform::DateTime::local(2024, 9, 9, 0, 30)));
}

TEST(TreatmentRecord, BodyReadsDayCountsAsWholeNumbers) {
  // "2.5" is no whole number of days and is sent as null instead of being cut to 2, while "7"
  // becomes the number 7. The medication name keeps its blanks.
  TreatmentEntry entry{.farmId = 5,
                       .day = platform::DateTime::local(2025, 3, 3),
                       .treatmentType = "vaccination",
                       .medicationName = " Newcastle ",
                       .durationDays = "2.5",
                       .withdrawalDays = "7"};
  EXPECT_EQ(treatmentRecordBody(entry), (json{{"farm_id", 5},
                                              {"treatment_date", "2025-03-03T00:00:00.000"},
                                              {"treatment_type", "vaccination"},
                                              {"symptoms", nullptr},
                                              {"medication_name", " Newcastle "},
                                              {"dosage", nullptr},
                                              {"duration_days", nullptr},
                                              {"withdrawal_period_days", 7},
                                              {"notes", nullptr}}));
}

TEST(SalesRecord, AQuantityOrAmountThatDoesNotReadIsRefusedNotGuessed) {
  // Zero is accepted here, unlike in feed usage, and blanks around a number are ignored. A decimal
  // comma is refused, as is "nan", which common number parsers would accept.
  const std::pair<std::string, std::optional<std::string>> quantities[] = {
      {"2.5", std::nullopt},     {"0", std::nullopt},      {" 4 ", std::nullopt},
      {"", "Required"},          {"  ", "Required"},       {"abc", "Invalid number"},
      {"2,5", "Invalid number"}, {"-1", "Invalid number"}, {"nan", "Invalid number"}};
  for (const auto& [text, error] : quantities) EXPECT_EQ(saleQuantityError(text), error) << text;
  // An amount is optional, so blanks pass, but "1,500" is refused because the comma could mean
  // either thousands or decimals.
  const std::pair<std::string, std::optional<std::string>> amounts[] = {
      {"", std::nullopt},      {" ", std::nullopt},         {"1500", std::nullopt},
      {"x", "Invalid amount"}, {"1,500", "Invalid amount"}, {"-5", "Invalid amount"}};
  for (const auto& [text, error] : amounts) EXPECT_EQ(saleAmountError(text), error) << text;
  const auto day = platform::DateTime::local(2025, 3, 5);
  // The body builder checks again by itself and throws, so a caller that skips the field checks
  // cannot send a made-up number.
  EXPECT_THROW(saleRecordBody(5, day, {.quantity = "abc"}), std::invalid_argument);
  EXPECT_THROW(saleRecordBody(5, day, {.quantity = "1", .amount = "x"}), std::invalid_argument);
}

TEST(SalesRecord, OptionalFieldsAreSentOnlyWhenTyped) {
  const auto day = platform::DateTime::local(2025, 3, 5, 0, 1);
  // The sale date is a bare day without a time, unlike the feed and treatment dates. Amount, buyer
  // and notes were not given, so their keys are absent, while an empty product name is still sent.
  EXPECT_EQ(
      saleRecordBody(5, day, {.product = "", .quantity = "1", .unit = "kg"}),
      (json{{"farm_id", 5}, {"sale_date", "2025-03-05"}, {"product_name", ""}, {"quantity", 1.0}, {"unit", "kg"}}));
  // Blanks count as typed: the keys are present, with null for the amount and an empty text for
  // the buyer once trimmed.
  const json body = saleRecordBody(
      5, day, {.product = " Eggs ", .quantity = " 3 ", .unit = "", .amount = " ", .buyer = "  ", .notes = "Market"});
  EXPECT_EQ(body["quantity"], 3.0);
  EXPECT_EQ(body["amount_mwk"], nullptr);  // only blanks typed
  EXPECT_EQ(body["buyer_name"], "");
  EXPECT_EQ(body["product_name"], "Eggs");
  EXPECT_EQ(saleRecordBody(5, day, {.quantity = "2.5", .amount = "1500"})["amount_mwk"], 1500.0);
  // A free note travels as a sale with fixed product, quantity and unit; only the trimmed notes
  // carry what was typed.
  EXPECT_EQ(otherRecordBody(5, day, " fence mended "), (json{{"farm_id", 5},
                                                             {"sale_date", "2025-03-05"},
                                                             {"product_name", "Other"},
                                                             {"quantity", 1},
                                                             {"unit", "note"},
                                                             {"notes", "fence mended"}}));
}

}  // namespace
}  // namespace hub::farm_records::records_test
