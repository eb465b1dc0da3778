// The bird batch, breeding and incubator records: their JSON, their figures
// and the rules of their form fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "features/flock_records/data/bird_batch.h"
#include "features/flock_records/data/breeding_record.h"
#include "features/flock_records/data/flock_record_fields.h"
#include "features/flock_records/data/incubator_batch.h"
#include "features/flock_records/presentation/pages/record_group_selection.h"
#include "platform/json/json_field_error.h"
#include "tests/support/time_zone_scope.h"

namespace hub::farm_records {

using flock_records::BirdBatch;
using flock_records::BreedingRecord;
using flock_records::decimalOf;
using flock_records::defaultExpectedHatchDate;
using flock_records::hatchBeforeSetError;
using flock_records::IncubatorBatch;
using flock_records::isGoodRate;
using flock_records::kGoodFertilityRate;
using flock_records::kGoodHatchRate;
using flock_records::kGoodSurvivalRate;
using flock_records::kHatchBeforeSetMessage;
using flock_records::kMinAboveMaxMessage;
using flock_records::percentText;
using flock_records::positiveCountError;
using flock_records::rangeMinError;
using flock_records::RecordGroupSelection;
using flock_records::summarizeBreedingPage;
namespace {

using nlohmann::json;
using platform::DateTime;

// The text rounds to one decimal while the colour compares the raw rate, so the two may disagree
// near the threshold. A rate of exactly 90 counts as good. An initial quantity of 0 gives a rate
// of 0 instead of a division by zero, and a batch that has grown is not capped: 12 of 10 reads
// 120.0%.
TEST(FlockRecords, SurvivalIsColouredByItsUnroundedValue) {
  struct Case {
    std::int64_t initial, current;
    const char* shown;
    bool good;
  } cases[] = {
      {200, 180, "90.0%", true},
      {200, 179, "89.5%", false},
      // 89.95 % rounds to 90.0 % but has not reached 90.
      {2000, 1799, "90.0%", false},
      {0, 5, "0.0%", false},
      {10, 12, "120.0%", true},
  };
  for (const auto& c : cases) {
    BirdBatch batch{.initialQuantity = c.initial, .currentQuantity = c.current};
    EXPECT_EQ(percentText(batch.survivalRate()), c.shown) << c.initial << "/" << c.current;
    EXPECT_EQ(isGoodRate(batch.survivalRate(), kGoodSurvivalRate), c.good) << c.initial << "/" << c.current;
  }
}

// Both thresholds include 80 itself. 79.96 prints as "80.0%" but is compared unrounded, so it
// stays below the band.
TEST(FlockRecords, FertilityAndHatchRatesUseTheEightyPercentBand) {
  struct Case {
    double rate;
    const char* shown;
    bool good;
  } cases[] = {{80, "80.0%", true}, {79.96, "80.0%", false}, {85, "85.0%", true}, {0, "0.0%", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(percentText(c.rate), c.shown) << c.rate;
    EXPECT_EQ(isGoodRate(c.rate, kGoodFertilityRate), c.good) << c.rate;
    EXPECT_EQ(isGoodRate(c.rate, kGoodHatchRate), c.good) << c.rate;
  }
}

// The mean is printed with as many digits as it takes to read back the same double, unlike
// percentText, which stops at one decimal. (100 + 50 + 50) / 3 therefore shows sixteen digits.
TEST(FlockRecords, BreedingSummaryPrintsTheShortestRoundTripMean) {
  auto records = [](std::initializer_list<json> rows) {
    std::vector<BreedingRecord> out;
    for (const auto& r : rows) out.push_back(BreedingRecord::fromJson(r));
    return out;
  };
  // The rows mix the number forms the reader accepts: 12.7 is cut to 12, the text "5" reads as 5,
  // and the missing counts of the third row add nothing. That gives 2 + 12 + 0 = 14 males and 10 +
  // 5 + 0 = 15 females.
  auto third = summarizeBreedingPage(records({{{"fertility_rate", 100}, {"male_count", 2}, {"female_count", 10}},
                                              {{"fertility_rate", 50}, {"male_count", 12.7}, {"female_count", "5"}},
                                              {{"fertility_rate", 50}}}));
  EXPECT_EQ(third.averageFertility, "66.66666666666667%");
  // Counts are cut to whole birds before they are added.
  EXPECT_EQ(third.totalMaleFemale, "14 / 15");
  // A whole mean still keeps one decimal place.
  EXPECT_EQ(summarizeBreedingPage(records({{{"fertility_rate", 85}}})).averageFertility, "85.0%");
  // A record without a rate counts as 0.
  EXPECT_EQ(summarizeBreedingPage(records({{{"fertility_rate", 90}}, json::object()})).averageFertility, "45.0%");
}

// The value is tested for presence and not for meaning: null and a missing key leave the batch in
// progress, while false and 0 complete it just as a date does.
TEST(FlockRecords, IncubatorStatusFollowsTheActualHatchDateOnly) {
  EXPECT_EQ(IncubatorBatch::fromJson({{"actual_hatch_date", nullptr}}).statusLabel(), "In Progress");
  EXPECT_EQ(IncubatorBatch::fromJson(json::object()).statusLabel(), "In Progress");
  for (const json& v : {json("2025-03-31"), json(false), json(0)})
    EXPECT_EQ(IncubatorBatch::fromJson({{"actual_hatch_date", v}}).statusLabel(), "Completed") << v;
}

// The default adds 21 to the calendar day instead of adding a fixed span of seconds. The opening
// times lie close to midnight, where the one-hour shift pushes a sum of seconds onto the wrong
// day. Blantyre has no clock change in this span and serves as the plain case: 10 March + 21 = 31
// March.
TEST(FlockRecords, TheHatchDefaultIsTwentyOneCalendarDaysAlsoAcrossDaylightSaving) {
  struct Case {
    const char* zone;
    DateTime::Fields opened;
    int year, month, day;
  } cases[] = {
      // Clocks go forward on 30 March: 21 × 86,400 s after 23:30 is already the 11th.
      {"Europe/London", {2025, 3, 20, 23, 30}, 2025, 4, 10},
      // Clocks go back on 2 November: 21 × 86,400 s after 00:30 is still the 9th.
      {"America/New_York", {2025, 10, 20, 0, 30}, 2025, 11, 10},
      {"Africa/Blantyre", {2025, 3, 10, 12, 0}, 2025, 3, 31},
  };
  for (const auto& c : cases) {
    // The zone has to be set before DateTime::local turns the fields into a moment, and must still
    // hold while the default is worked out and its day is read.
    testsupport::TimeZoneScope zone(c.zone);
    const auto opened = DateTime::local(c.opened.year, c.opened.month, c.opened.day, c.opened.hour, c.opened.minute);
    const auto hatch = defaultExpectedHatchDate(opened);
    // The three date parts are compared as one value, and the time of day is left out of the
    // comparison.
    EXPECT_EQ((std::array{hatch.year(), hatch.month(), hatch.day()}), (std::array{c.year, c.month, c.day})) << c.zone;
  }
}

TEST(FlockRecords, NewRecordsCarryOptionalValuesAsNullAndLinksOnlyWhenSet) {
  const auto day = DateTime::local(2025, 3, 7);
  json batch = BirdBatch{.farmId = 5,
                         .batchNumber = "B-1",
                         .startDate = day,
                         .initialQuantity = 120,
                         .currentQuantity = 120,
                         .status = "active"}
                   .toJson();
  // Comparing the whole object also fails on an extra key. This pins that a new batch sends no id,
  // source_batch_id or group_id, while unset plain fields such as source go out as null.
  EXPECT_EQ(batch, (json{{"farm_id", 5},
                         {"batch_number", "B-1"},
                         {"source", nullptr},
                         {"start_date", "2025-03-07T00:00:00.000"},
                         {"initial_quantity", 120},
                         {"current_quantity", 120},
                         {"status", "active"},
                         {"bird_type", nullptr},
                         {"notes", nullptr}}));
  json breeding = BreedingRecord{.farmId = 5, .recordDate = day, .maleCount = 3, .femaleCount = 30}.toJson();
  // Egg counts that were not given go out as 0, not null, unlike the parent stock age. The ratio
  // and the fertility rate are left out altogether.
  EXPECT_EQ(breeding, (json{{"farm_id", 5},
                            {"record_date", "2025-03-07T00:00:00.000"},
                            {"male_count", 3},
                            {"female_count", 30},
                            {"parent_stock_age_weeks", nullptr},
                            {"eggs_collected", 0},
                            {"eggs_fertile", 0},
                            {"breeder_group_id", nullptr},
                            {"notes", nullptr}}));
  // One end of the temperature range is set and the other is not, so both ways of writing a limit
  // are covered. The group is set here, which makes its key appear.
  json incubator = IncubatorBatch{.farmId = 5,
                                  .batchId = "I-1",
                                  .numberOfEggs = 120,
                                  .temperatureMin = 37.5,
                                  .setDate = day,
                                  .expectedHatchDate = day.addDays(21),
                                  .groupId = 4}
                       .toJson();
  EXPECT_EQ(incubator["temperature_min"], 37.5);
  EXPECT_TRUE(incubator["temperature_max"].is_null());
  EXPECT_TRUE(incubator["egg_source"].is_null());
  // 7 March plus 21 days is 28 March, written as local midnight without a zone suffix.
  EXPECT_EQ(incubator["expected_hatch_date"], "2025-03-28T00:00:00.000");
  EXPECT_EQ(incubator["group_id"], 4);
  // The hatch results must be absent from a new batch. contains() tells a missing key from one
  // that is sent as null.
  EXPECT_FALSE(incubator.contains("eggs_hatched"));
  EXPECT_FALSE(incubator.contains("actual_hatch_date"));
}

// Reading an answer and writing it again must give back the same object, including the id and the
// links that a new record leaves out. A field that one direction forgets shows up here as a
// difference.
TEST(FlockRecords, AnswersReadBackToTheSameRecords) {
  const json batch = {{"id", 9},
                      {"farm_id", 5},
                      {"batch_number", "B-1"},
                      {"source", "Hatch"},
                      {"start_date", "2025-03-07T00:00:00.000"},
                      {"initial_quantity", 200},
                      {"current_quantity", 180},
                      {"status", "completed"},
                      {"bird_type", "layer"},
                      {"notes", "n"},
                      {"source_batch_id", 3},
                      {"group_id", 4}};
  EXPECT_EQ(BirdBatch::fromJson(batch).toJson(), batch);
  const json breeding = {{"id", 2},
                         {"farm_id", 5},
                         {"record_date", "2025-03-07T00:00:00.000"},
                         {"male_count", 3},
                         {"female_count", 30},
                         {"parent_stock_age_weeks", 40},
                         {"eggs_collected", 100},
                         {"eggs_fertile", 90},
                         {"breeder_group_id", "BG"},
                         {"notes", nullptr},
                         {"group_id", 4},
                         {"male_to_female_ratio", 0.1},
                         {"fertility_rate", 90.0}};
  EXPECT_EQ(BreedingRecord::fromJson(breeding).toJson(), breeding);
  // 100 of 120 eggs would be 83.33…, so the 83.3 that comes back shows that the hatch rate is
  // carried as received and not worked out again. The actual hatch date likewise returns without a
  // time part, whereas the set date is written with one.
  const json incubator = {{"id", 1},
                          {"farm_id", 5},
                          {"batch_id", "I-1"},
                          {"egg_source", "Own"},
                          {"number_of_eggs", 120},
                          {"incubator_model", "M"},
                          {"temperature_min", 37.0},
                          {"temperature_max", 38.5},
                          {"humidity_min", 50.0},
                          {"humidity_max", 60.0},
                          {"turning_schedule", "Every 4 hours"},
                          {"set_date", "2025-03-07T00:00:00.000"},
                          {"expected_hatch_date", "2025-03-28T00:00:00.000"},
                          {"notes", nullptr},
                          {"eggs_hatched", 100},
                          {"hatch_rate", 83.3},
                          {"actual_hatch_date", "2025-03-28"}};
  EXPECT_EQ(IncubatorBatch::fromJson(incubator).toJson(), incubator);
}

// A field of the wrong type reads as unset or as its fallback, so one bad value does not lose the
// row. A row that is not a JSON object at all throws.
TEST(FlockRecords, MalformedRowsStillRead) {
  const json odd = {{"batch_number", 7},
                    {"start_date", "soon"},
                    {"initial_quantity", "x"},
                    {"current_quantity", nullptr},
                    {"status", 1}};
  BirdBatch batch = BirdBatch::fromJson(odd);
  EXPECT_FALSE(batch.batchNumber);
  EXPECT_FALSE(batch.startDate);
  // Neither quantity is readable, so the rate falls back to 0.
  EXPECT_EQ(batch.survivalRate(), 0);
  // The number 1 is no status text, so the label falls back to "active".
  EXPECT_EQ(batch.statusLabel(), "active");
  // A count written as 200.0 is accepted like 200, and 180 / 200 gives exactly 90.
  EXPECT_EQ(BirdBatch::fromJson({{"initial_quantity", 200.0}, {"current_quantity", 180}}).survivalRate(), 90);
  EXPECT_THROW(BirdBatch::fromJson(json::array()), platform::JsonFieldError);
  EXPECT_THROW(BreedingRecord::fromJson(nullptr), platform::JsonFieldError);
  EXPECT_THROW(IncubatorBatch::fromJson("x"), platform::JsonFieldError);
  // The missing egg source turns into "N/A" inside the label, and the egg count is still shown.
  EXPECT_EQ(IncubatorBatch::fromJson({{"number_of_eggs", 50}}).sourceLabel(), "N/A - 50 eggs");
}

// Empty text has its own message, and other text that is not a whole number above zero shares the
// second one. A typed 12.5 is refused here, whereas a fractional count in a received breeding
// record is cut to whole birds.
TEST(FlockRecordFields, CountsMustBeWholeAndPositive) {
  struct Case {
    const char* text;
    std::optional<std::string> error;
  } cases[] = {{"", "Required"},
               {"0", "Must be positive"},
               {"-5", "Must be positive"},
               {"12.5", "Must be positive"},
               {"2.5", "Must be positive"},
               {"abc", "Must be positive"},
               {"120", std::nullopt},
               {"1", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(positiveCountError(c.text), c.error) << c.text;
}

// The whole text has to be a number: "37,5" is not read as 37. "nan" is refused too, since a NaN
// compares false with every limit and has no JSON number form.
TEST(FlockRecordFields, DecimalsReadOnlyWhenTheyAreNumbers) {
  EXPECT_EQ(decimalOf("37.5"), 37.5);
  EXPECT_EQ(decimalOf(""), std::nullopt);
  EXPECT_EQ(decimalOf("37,5"), std::nullopt);
  EXPECT_EQ(decimalOf("abc"), std::nullopt);
  EXPECT_EQ(decimalOf("nan"), std::nullopt);
}

// Equal limits and equal days pass. The range check needs two readable numbers, so an empty or
// unreadable side means there is nothing to compare and no error.
TEST(FlockRecordFields, AMinimumAboveItsMaximumAndAHatchBeforeTheSetDayAreRefused) {
  EXPECT_EQ(rangeMinError("39", "37"), kMinAboveMaxMessage);
  for (auto [low, high] : {std::pair{"37", "39"}, {"37", "37"}, {"", "37"}, {"39", ""}, {"abc", "37"}})
    EXPECT_EQ(rangeMinError(low, high), std::nullopt) << low << " " << high;
  EXPECT_EQ(hatchBeforeSetError("2025-03-10", "2025-03-09"), kHatchBeforeSetMessage);
  EXPECT_EQ(hatchBeforeSetError("2025-03-10", "2025-03-10"), std::nullopt);
  EXPECT_EQ(hatchBeforeSetError("2025-03-10", "2025-03-31"), std::nullopt);
}

}  // namespace
}  // namespace hub::farm_records

namespace hub::farm_records {
namespace {

RecordingGroup group(std::int64_t id) { return RecordingGroup{.id = id, .name = "G" + std::to_string(id)}; }

// The steps share one selection, so their order matters: each load result is applied to the choice
// left by the steps before it.
TEST(FlockRecordGroups, AChosenGroupFollowsTheLoadsAndOnlyByGroupIsSent) {
  RecordGroupSelection choice;
  choice.finishLoad(std::vector{group(4), group(9)});
  EXPECT_FALSE(choice.loading());
  choice.setByGroup(true);
  // By group without a chosen group is invalid, and validate() itself sets the error text that the
  // form shows.
  EXPECT_FALSE(choice.validate());
  EXPECT_EQ(choice.error, "Select a group");
  choice.select(9);
  EXPECT_TRUE(choice.validate());
  EXPECT_EQ(choice.sentGroupId(), 9);
  // A failed reload keeps what is shown; a reload without the group forgets it.
  choice.failLoad(std::make_exception_ptr(std::runtime_error("offline")));
  EXPECT_FALSE(choice.loading());
  EXPECT_EQ(choice.groups().size(), 2u);
  EXPECT_EQ(choice.sentGroupId(), 9);
  // Group 9 is not in the new list, so its id must no longer be sent. Group 4 is still there but
  // is not picked in its place.
  choice.finishLoad(std::vector{group(4)});
  EXPECT_EQ(choice.sentGroupId(), std::nullopt);
  choice.select(4);
  // Going back to the whole farm clears the stored id as well, so the old group does not return
  // when By group is switched on again.
  choice.setByGroup(false);
  EXPECT_EQ(choice.sentGroupId(), std::nullopt);
  EXPECT_EQ(choice.groupId, std::nullopt);
  // No group left: back to the whole farm, which is what the chips show.
  choice.setByGroup(true);
  // Without the switch back, validate() would go on asking for a group while there is none to
  // pick.
  choice.finishLoad(std::vector<RecordingGroup>{});
  EXPECT_FALSE(choice.byGroup);
  EXPECT_TRUE(choice.validate());
}

}  // namespace
}  // namespace hub::farm_records
