// The pure rules of daily logs: field texts to record values and back, day
// buckets and titles, totals, the day edit location and the record kinds.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/offline/local_daily_farm_log.h"
#include "features/daily_logs/data/daily_farm_log_fields.h"
#include "features/daily_logs/data/daily_log_day.h"
#include "features/daily_logs/data/daily_log_totals.h"
#include "features/farm_records/data/models/record_type.h"

namespace hub::daily_logs {

using farm_records::FarmRecordType;
using farm_records::implementedRecordTypes;
using farm_records::recordEntryLocation;
using farm_records::recordTypeGridColumns;
using farm_records::recordTypeInfo;
namespace {

using nlohmann::json;
using platform::DateTime;

// The builder asks the callback for the text of a field by its key. Here each answer is empty,
// which a count turns into integer 0, the feed quantity into 0.0 and an optional field into null.
TEST(DailyLogRecord, EmptyFieldsGiveZeroCountsAndNullOptionalValues) {
  const json record = buildDailyLogRecord("2024-05-01", [](const char*) { return std::string(); });
  // The 23 keys are log_date, nine counts, feed_quantity and the twelve optional fields listed
  // below, so a key added to the record fails here until the test knows it.
  EXPECT_EQ(record.size(), 23u);
  EXPECT_EQ(record["log_date"], "2024-05-01T00:00:00.000");
  for (const char* key : {"eggs_collected", "eggs_broken", "eggs_sold", "eggs_stored", "egg_size_s", "egg_size_m",
                          "egg_size_l", "egg_size_xl", "mortality_count"}) {
    EXPECT_TRUE(record[key].is_number_integer()) << key;
    EXPECT_EQ(record[key], 0) << key;
  }
  EXPECT_TRUE(record["feed_quantity"].is_number_float());
  // The dumped text tells 0.0 from 0. Comparing json numbers would not, as an integer and a float
  // of the same value are equal.
  EXPECT_EQ(record["feed_quantity"].dump(), "0.0");
  for (const char* key :
       {"feed_type", "feed_brand", "feed_batch_id", "feed_cost_per_unit", "feeding_method", "mortality_reason",
        "weather_conditions", "temperature", "humidity", "activities", "observations", "notes"})
    EXPECT_TRUE(record[key].is_null()) << key;
  EXPECT_FALSE(record.contains("farm_id"));
  EXPECT_FALSE(record.contains("group_id"));
}

// Numbers are trimmed before they are read, so " 12 " gives 12, while notes keep their spaces. A
// batch id stays text even when it is all digits, since "0042" as a number would lose its zeros.
TEST(DailyLogRecord, TypedValuesAreSentAsTheirKindAndTextAsTyped) {
  const std::map<std::string, std::string> typed = {{"eggs_collected", " 12 "},
                                                    {"feed_quantity", "3"},
                                                    {"feed_batch_id", "0042"},
                                                    {"temperature", "-2.5"},
                                                    {"notes", "  wet day "}};
  // The time of the given date is dropped: 09:30 on 1 May is stored as midnight of 1 May.
  const json record = buildDailyLogRecord("2024-05-01T09:30:00", [&](const char* key) {
    auto it = typed.find(key);
    return it == typed.end() ? std::string() : it->second;
  });
  EXPECT_EQ(record["log_date"], "2024-05-01T00:00:00.000");
  EXPECT_EQ(record["eggs_collected"], 12);
  EXPECT_EQ(record["feed_quantity"].dump(), "3.0");
  EXPECT_EQ(record["feed_batch_id"], "0042");
  EXPECT_EQ(record["temperature"], -2.5);
  EXPECT_EQ(record["notes"], "  wet day ");
}

// An empty `error` marks a text the field accepts. The field's kind decides, not the text alone:
// "12.5" is refused as an egg count but fine in the notes, and a minus sign is refused for feed
// but not for the temperature.
TEST(DailyLogRecord, TextsThatAreNotTheFieldsKindOfNumberAreRefusedNotCoerced) {
  struct Case {
    const char* key;
    const char* text;
    std::optional<std::string> error;
  };
  // Several texts start with a valid number, such as "3 birds" and "1,5". A parser that stops at
  // the first bad character would quietly store 3 or 1, so the whole text has to match.
  const Case cases[] = {
      {"eggs_collected", "12.5", "Enter a whole number (0 or more)"},
      {"eggs_collected", "-1", "Enter a whole number (0 or more)"},
      {"mortality_count", "3 birds", "Enter a whole number (0 or more)"},
      {"eggs_collected", "12", std::nullopt},
      {"eggs_collected", "", std::nullopt},
      {"feed_quantity", "2.5", std::nullopt},
      {"feed_quantity", "1,5", "Enter a number"},
      {"feed_quantity", "-1", "Enter a number (0 or more)"},
      {"feed_cost_per_unit", "nan", "Enter a number"},
      {"temperature", "-4", std::nullopt},
      {"humidity", "high", "Enter a number"},
      {"notes", "12.5", std::nullopt},
  };
  // The message shown to the user and the conversion have to agree: each text that has an error
  // here must also make dailyLogFieldValue throw, so that no bad value slips into a record.
  for (const auto& c : cases) {
    const auto& field = dailyLogField(c.key);
    EXPECT_EQ(dailyLogFieldError(field, c.text), c.error) << c.key << " " << c.text;
    if (c.error) {
      EXPECT_THROW(dailyLogFieldValue(field, c.text), std::invalid_argument) << c.key;
    }
  }
  // Month 13 and day 45 throw instead of rolling over into a later date.
  EXPECT_THROW(buildDailyLogRecord("2024-13-45", [](const char*) { return std::string(); }), std::invalid_argument);
}

// This is the way back from record to form. A missing count reads "0", a null or missing optional
// value reads as empty text, and a float keeps its decimal, so 60.0 becomes "60.0" and not "60".
TEST(DailyLogRecord, ALoadedRecordFillsTheFieldsWithTheTextOfItsValues) {
  const json record = {{"eggs_collected", 12},
                       {"feed_quantity", 12.5},
                       {"temperature", nullptr},
                       {"feed_batch_id", "B7"},
                       {"humidity", 60.0}};
  EXPECT_EQ(dailyLogFieldText(dailyLogField("eggs_collected"), record), "12");
  EXPECT_EQ(dailyLogFieldText(dailyLogField("feed_quantity"), record), "12.5");
  EXPECT_EQ(dailyLogFieldText(dailyLogField("eggs_sold"), record), "0");
  EXPECT_EQ(dailyLogFieldText(dailyLogField("temperature"), record), "");
  EXPECT_EQ(dailyLogFieldText(dailyLogField("feed_batch_id"), record), "B7");
  EXPECT_EQ(dailyLogFieldText(dailyLogField("humidity"), record), "60.0");
  EXPECT_EQ(dailyLogFieldText(dailyLogField("notes"), record), "");
}

TEST(DailyLogTotals, SumsTruncateCountsAndGroupByLabelInCharacterOrder) {
  const std::vector<json> records = {
      {{"eggs_collected", 10}, {"feed_quantity", 1.5}, {"group_id", nullptr}},
      {{"eggs_collected", 4.9}, {"mortality_count", 2}, {"group_id", 3}, {"group_name", "House A"}},
      {{"eggs_collected", "7"}, {"group_id", 4}, {"group_name", "annex"}},
      {{"group_id", 5}},
      {{"eggs_collected", 1}, {"group_id", 6}, {"group_name", ""}},
  };
  // Eggs are 10 + 4 + 0 + 0 + 1 = 15: 4.9 is cut to 4, the text "7" adds nothing and a missing
  // count is 0.
  EXPECT_EQ(dailyLogTotals(records), (DailyLogTotals{.eggs = 15, .feed = 1.5, .mortality = 2}));
  // A null group_id is labelled "Whole farm", and a group whose name is missing or empty is
  // labelled "Group". Totals are keyed by that label and not by the id, which is why five records
  // give four entries.
  const auto byGroup = dailyLogTotalsByGroup(records);
  ASSERT_EQ(byGroup.size(), 4u);
  EXPECT_EQ(byGroup[0].first, "Group");  // two groups without a name share one label
  // Group 5 has no eggs and group 6 has one, so their shared entry holds 0 + 1.
  EXPECT_EQ(byGroup[0].second.eggs, 1);
  EXPECT_EQ(byGroup[1].first, "House A");
  EXPECT_EQ(byGroup[2].first, "Whole farm");
  EXPECT_EQ(byGroup[3].first, "annex");  // small letters after capitals
}

TEST(DailyLogDays, RecordsAreBucketedByLocalDayNewestFirstKeepingTheAnswersOrder) {
  const std::vector<json> records = {
      {{"id", 1}, {"log_date", "2024-05-05T08:00:00"}},
      {{"id", 2}, {"log_date", "2024-05-06"}},
      {{"id", 3}, {"log_date", "2024-05-05T23:59:00.000"}},
      {{"id", 4}, {"log_date", "not a day"}},
  };
  // Record 4 has no readable day and is left out. The days are sorted newest first although the
  // input starts with 5 May, while records 1 and 3 keep their input order within that day.
  const auto days = groupDailyLogsByDay(records);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].key(), "2024-05-06");
  EXPECT_EQ(days[1].key(), "2024-05-05");
  ASSERT_EQ(days[1].records.size(), 2u);
  EXPECT_EQ(days[1].records[0]["id"], 1);
  EXPECT_EQ(days[1].records[1]["id"], 3);
  EXPECT_EQ(dailyLogTime(records[0]), "8:00 AM");
  // A date without a time counts as midnight, hence 12:00 AM.
  EXPECT_EQ(dailyLogTime(records[1]), "12:00 AM");
}

TEST(DailyLogDays, EditDayCarriesTheDaysIdsInAscendingOrder) {
  DailyLogDay day{platform::daysFromCivil(2024, 5, 6),
                  {{{"id", 15}}, {{"id", 12.0}}, {{"id", "x"}}, {{"notes", "no id"}}}};
  // The ids are sorted, so 15 and 12.0 become "12,15", with the whole float written as an integer.
  // The text id and the record without an id are skipped.
  EXPECT_EQ(editDayLocation(5, day), "/farms/5/egg-production/edit-day?date=2024-05-06&ids=12,15");
  day.records = {{{"id", nullptr}}};
  // Without a usable id the whole `ids` parameter is left out, rather than sent empty.
  EXPECT_EQ(editDayLocation(5, day), "/farms/5/egg-production/edit-day?date=2024-05-06");
}

// dailyLogCivilDay has to match the day found by reading the full instant and converting it to
// local time. The texts cover impossible dates, odd fractions and offsets: 01:00+05:00 on 6 May is
// 20:00 UTC on 5 May, so a UTC machine must get the 5th from both ways.
TEST(DailyLogDays, TheDayOfAWrittenDateIsTheDayAFullReadingGives) {
  for (const char* text :
       {"2024-05-06", "2024-05-06T00:00:00.000", "2024-05-06T23:59:59", "2024-05-06T07:30:00.123456",
        "2024-12-31T12:00:00.5", "2024-02-29", "2024-02-30", "2023-02-29T00:00:00", "2024-05-06T24:00:00",
        "2024-05-06T10:61:00", "2024-05-06T10:00:00.", "2024-05-06T10:00:00.x", "20240506", "2024-05-06T10:00:00Z",
        "2024-05-06T01:00:00+05:00", "2024-5-6", "not a day"}) {
    const json record = {{"log_date", text}};
    // Stays empty when the text cannot be read, and then dailyLogCivilDay must be empty too.
    std::optional<std::int64_t> full;
    if (auto instant = offline::readLogDate(record["log_date"])) {
      const auto f = instant->toLocal().fields();
      full = platform::daysFromCivil(f.year, unsigned(f.month), unsigned(f.day));
    }
    EXPECT_EQ(dailyLogCivilDay(record), full) << text;
  }
}

// The page count rounds up, so a 25th record opens a second page, and an empty list has no pages
// at all.
TEST(DailyLogDays, PagesOfTwentyFour) {
  EXPECT_EQ(dailyLogPageCount(0, 24), 0);
  EXPECT_EQ(dailyLogPageCount(24, 24), 1);
  EXPECT_EQ(dailyLogPageCount(25, 24), 2);
}

// The time zone belongs to the whole process, so the fixture puts the old one back for the tests
// that run after it. The C library takes up a changed TZ for local times through tzset().
class DailyLogDaysInNewYork : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string because the pointer from getenv may no longer hold it
    // after setenv.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", "America/New_York", 1);
    tzset();
  }
  void TearDown() override {
    saved_ ? setenv("TZ", saved_->c_str(), 1) : unsetenv("TZ");
    tzset();
  }
  // Empty when TZ was not set at all. TearDown then removes the variable, as an empty TZ does not
  // mean the same as none.
  std::optional<std::string> saved_;
};

// Days are counted on the calendar and not as elapsed hours. From midnight on 10 March to midnight
// on 11 March only 23 hours pass, and 23 / 24 would round down to 0 days and give "Today".
TEST_F(DailyLogDaysInNewYork, DayArithmeticFollowsTheCalendarAcrossDaylightSavingChanges) {
  // 10 March 2024 has 23 hours, 3 November 2024 has 25.
  EXPECT_EQ(dailyLogDayTitle(DateTime::local(2024, 3, 10), DateTime::local(2024, 3, 11, 9)), "Yesterday");
  EXPECT_EQ(dailyLogDayTitle(DateTime::local(2024, 11, 3), DateTime::local(2024, 11, 4, 0, 30)), "Yesterday");
  EXPECT_EQ(dailyLogDayTitle(DateTime::local(2024, 11, 2), DateTime::local(2024, 11, 4, 0, 30)), "Saturday, Nov 2");
  EXPECT_EQ(dailyLogDayTitle(DateTime::local(2024, 3, 10), DateTime::local(2024, 3, 10, 23, 59)), "Today");
  // 03:30 UTC on 4 November is 22:30 on 3 November in New York, five hours behind once summer time
  // has ended. That record therefore joins the one of 3 November, and four records make three
  // days.
  const auto days = groupDailyLogsByDay({{{"log_date", "2024-11-03T00:00:00"}},
                                         {{"log_date", "2024-11-04T03:30:00Z"}},
                                         {{"log_date", "2024-03-10T23:30:00"}},
                                         {{"log_date", "2024-03-11T00:00:00"}}});
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0].key(), "2024-11-03");
  EXPECT_EQ(days[0].records.size(), 2u);
  EXPECT_EQ(days[1].key(), "2024-03-11");
  EXPECT_EQ(days[2].key(), "2024-03-10");
}

TEST(FarmRecordTypes, NineKindsInOrderWithTheirEntryRoutes) {
  const auto types = implementedRecordTypes();
  // This assert also guards the loop below, which reads `segments` by the same index.
  ASSERT_EQ(types.size(), 9u);
  const char* segments[] = {"daily-logs",        "egg-production", "feed-records",
                            "incubator-batches", "bird-batches",   "health-treatments",
                            "breeding-records",  "sales",          "other"};
  for (size_t i = 0; i < types.size(); ++i) EXPECT_STREQ(recordTypeInfo(types[i]).routeSegment, segments[i]);
  EXPECT_STREQ(recordTypeInfo(FarmRecordType::medication).displayName, "Medication / Treatment Record");
  // The route segment is set per kind and need not resemble its name: medication lives under
  // "health-treatments".
  EXPECT_EQ(recordEntryLocation(7, FarmRecordType::medication), "/farms/7/health-treatments/new");
  EXPECT_EQ(recordEntryLocation(7, FarmRecordType::birdBatch), "/farms/7/bird-batches/new");
}

TEST(FarmRecordTypes, GridColumnsFollowTheAvailableWidth) {
  // The bounds differ in kind: 1200 and 800 still belong to the narrower layout, while 600 already
  // belongs to the wider one.
  const std::pair<double, int> cases[] = {{1201, 4}, {1200, 3}, {801, 3}, {800, 2}, {600, 2}, {599, 1}};
  for (auto [width, columns] : cases) EXPECT_EQ(recordTypeGridColumns(width), columns) << width;
}

}  // namespace
}  // namespace hub::daily_logs
