// Rules of the record forms and tables that hold without a screen: reading
// inputs, record days, group ids, sorting with gaps and pages of records.

#include <gtest/gtest.h>

#include <cstdlib>

#include "features/farm_records/data/record_field_values.h"
#include "features/farm_records/data/record_page.h"
#include "features/farm_records/data/record_sort.h"
#include "features/farm_records/data/recording_group.h"
#include "features/farm_records/data/recording_group_draft.h"

namespace hub::farm_records {
namespace {

using nlohmann::json;

// Calls the helpers directly with texts and JSON values and compares the results, with no harness
// or server. Number and group inputs have a check that returns a message and a reader that throws
// on text it cannot read, so a form has to run the check before the reader. The table helpers work
// on raw JSON records: a page is read leniently, its records are sorted by a column key, and a
// query object gives the parameters for the next request.
TEST(RecordFieldValues, NumbersAndPricesAreRefusedWithAMessageUnlessTheyRead) {
  struct Case {
    const char* text;
    std::optional<std::string> count, requiredCount, decimal, price;
  };
  // An empty optional stands for no message, so the table below reads as accepted or refused.
  const std::optional<std::string> ok;
  // The columns differ in three places: only the required count refuses blank text, a decimal may
  // be negative while a price may not, and 2.5 is a decimal and a price but not a count.
  const Case cases[] = {
      {"", ok, "Required", ok, ok},
      {"  ", ok, "Required", ok, ok},
      {"0", ok, ok, ok, ok},
      {" 12 ", ok, ok, ok, ok},
      {"-3", "Invalid number", "Invalid number", ok, "Invalid price"},
      {"12a", "Invalid number", "Invalid number", "Invalid number", "Invalid price"},
      {"abc", "Invalid number", "Invalid number", "Invalid number", "Invalid price"},
      {"2.5", "Invalid number", "Invalid number", ok, ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(countFieldError(c.text), c.count);
    EXPECT_EQ(countFieldError(c.text, true), c.requiredCount);
    EXPECT_EQ(decimalFieldError(c.text), c.decimal);
    EXPECT_EQ(priceFieldError(c.text), c.price);
  }
  // A blank count is read as 0, while a blank decimal further down becomes null and stays apart
  // from a real zero.
  EXPECT_EQ(countValue(""), 0);
  EXPECT_EQ(countValue(" 7 "), 7);
  EXPECT_THROW(countValue("abc"), std::invalid_argument);
  EXPECT_EQ(optionalDecimalValue(" 45 "), json(45.0));
  EXPECT_TRUE(optionalDecimalValue(" ").is_null());
  EXPECT_THROW(optionalDecimalValue("abc"), std::invalid_argument);
  EXPECT_TRUE(optionalTextValue("").is_null());
  // Only empty text becomes null; other text keeps its spaces.
  EXPECT_EQ(optionalTextValue(" Sunny "), json(" Sunny "));
}

TEST(RecordFieldValues, DaysTravelAsLocalMidnightAndShowAsTheirCalendarDay) {
  EXPECT_EQ(recordDayIso("2025-03-05"), "2025-03-05T00:00:00.000");
  // The time of day is dropped, so 17:45 gives the same value as the bare date.
  EXPECT_EQ(recordDayIso("2025-03-05T17:45:00"), "2025-03-05T00:00:00.000");
  // Day-first text throws, which avoids mixing up day and month.
  EXPECT_THROW(recordDayIso("05/03/2025"), std::invalid_argument);
  // Without a zone the day is taken as written.
  EXPECT_EQ(dayTextOf(json("2025-03-05T00:00:00.000")), "2025-03-05");
  // A zone designator is read in UTC: 01:00 in UTC+2 is the day before.
  EXPECT_EQ(dayTextOf(json("2025-03-05T01:00:00+02:00")), "2025-03-04");
  EXPECT_EQ(dayTextOf(json(12)), std::nullopt);
  const json record = {{"eggs_collected", 12}, {"egg_price_m_mwk", 50.0}, {"nothing", nullptr}};
  // The helpers take a pointer, and nullptr stands for an absent value. A count shows "0" for null
  // or absent, while a plain value shows null as empty text.
  EXPECT_EQ(countText(&record["eggs_collected"]), "12");
  EXPECT_EQ(countText(&record["nothing"]), "0");
  EXPECT_EQ(countText(nullptr), "0");
  EXPECT_EQ(valueText(&record["egg_price_m_mwk"]), "50.0");
  EXPECT_EQ(valueText(&record["nothing"]), "");
}

TEST(RecordingGroups, GroupIdsAndBaselinesReadLeniently) {
  EXPECT_EQ(recordGroupIdOf({{"group_id", 4}}), 4);
  // A fraction is cut off, not rounded, so 4.9 gives 4. Numeric text is refused here, although the
  // treatment form accepts it as a batch id.
  EXPECT_EQ(recordGroupIdOf({{"group_id", 4.9}}), 4);
  EXPECT_EQ(recordGroupIdOf({{"group_id", "4"}}), std::nullopt);
  EXPECT_EQ(recordGroupIdOf({{"group_id", nullptr}}), std::nullopt);
  EXPECT_EQ(recordGroupIdOf(json::object()), std::nullopt);
  const auto group = RecordingGroup::fromJson({{"id", 3}, {"name", "Cage 1"}, {"baseline_quantity", 12.7}});
  EXPECT_EQ(group.id, 3);
  EXPECT_EQ(group.baselineText(), "12");
  EXPECT_EQ(RecordingGroup::fromJson({{"id", 3}}).nameOr("Group"), "Group");
}

TEST(RecordingGroups, TheDialogRefusesABlankNameAndABadBaselineAndSendsNullsForEmptyFields) {
  EXPECT_EQ(recordingGroupDraftErrors("  ", "").name, "Name is required");
  // These are a negative number, a text and a fraction; zero passes below, even with spaces around
  // it.
  for (const char* bad : {"-3", "abc", "1.5"})
    EXPECT_EQ(recordingGroupDraftErrors("Cage", bad).baseline, "Baseline units must be a whole number ≥ 0") << bad;
  EXPECT_FALSE(recordingGroupDraftErrors("Cage", " 0 ").any());
  const auto draft = readRecordingGroupDraft(" Cage 1 ", "  ", "");
  // The name is trimmed and a blank type becomes null. An update has no sort_order, so it cannot
  // move the group; only addBody takes a position.
  EXPECT_EQ(draft.updateBody(), json({{"name", "Cage 1"}, {"group_type", nullptr}, {"baseline_quantity", nullptr}}));
  EXPECT_EQ(readRecordingGroupDraft("Shed", "Shed", "120").addBody(3),
            json({{"name", "Shed"}, {"group_type", "Shed"}, {"baseline_quantity", 120}, {"sort_order", 3}}));
  // The reader throws on a bad baseline, so it must not be called while the draft still has
  // errors.
  EXPECT_THROW(readRecordingGroupDraft("Cage", "", "x"), std::invalid_argument);
}

std::vector<std::string> idsOf(const std::vector<json>& records) {
  std::vector<std::string> ids;
  // The get call throws for an id that is not text, so the records in these tests use text ids.
  for (const auto& r : records) ids.push_back(r["id"].get<std::string>());
  return ids;
}

TEST(RecordSorting, MissingValuesStayLastInBothDirections) {
  std::vector<json> records = {{{"id", "a"}, {"n", 5}},
                               {{"id", "gap"}},
                               {{"id", "b"}, {"n", 12.5}},
                               {{"id", "null"}, {"n", nullptr}},
                               {{"id", "c"}, {"n", -1}}};
  RecordSort sort;
  sort.toggle("n");
  ASSERT_TRUE(sort.ascending);
  // The numbers order as -1, 5, 12.5. The record without the key and the one with null follow in
  // the order they came.
  sortRecords(records, "n", sort.ascending);
  EXPECT_EQ(idsOf(records), (std::vector<std::string>{"c", "a", "b", "gap", "null"}));
  sort.toggle("n");
  ASSERT_FALSE(sort.ascending);
  sortRecords(records, "n", sort.ascending);
  // This is not the ascending list reversed, which would put the two gaps first.
  EXPECT_EQ(idsOf(records), (std::vector<std::string>{"b", "a", "c", "gap", "null"}));
  // A new column starts ascending again, whatever the direction of the last one was.
  sort.toggle("log_date");
  EXPECT_TRUE(sort.ascending);

  std::vector<json> days = {{{"id", "2"}, {"log_date", "2025-03-05T00:00:00"}},
                            {{"id", "1"}, {"log_date", "2025-01-31T00:00:00"}}};
  // Dates written year first sort correctly as text, so January comes before March.
  sortRecords(days, "log_date", true);
  EXPECT_EQ(idsOf(days), (std::vector<std::string>{"1", "2"}));
}

TEST(RecordPages, AnswersQueriesAndPageCounts) {
  // The 7 is not a record and is skipped, leaving two items. The total is taken from the answer
  // and not counted from the items.
  const auto page = RecordPage::fromJson({{"items", {{{"id", 1}}, 7, {{"id", 2}}}}, {"total", 41}});
  EXPECT_EQ(page.items.size(), 2u);
  EXPECT_EQ(page.total, 41);
  const auto bare = RecordPage::fromJson({{"items", nullptr}});
  EXPECT_TRUE(bare.items.empty());
  EXPECT_EQ(bare.total, 0);
  // Missing or null fields are tolerated, but an answer that is not an object is an error.
  EXPECT_THROW(RecordPage::fromJson(json::array()), std::runtime_error);
  // No records still make one page, so a display never reads "Page 1 of 0".
  EXPECT_EQ(recordPageCount(0), 1);
  EXPECT_EQ(recordPageCount(20), 1);
  EXPECT_EQ(recordPageCount(21), 2);
  EXPECT_EQ(recordPageCount(41), 3);

  RecordPageQuery query;
  query.page = 3;
  EXPECT_EQ(query.params({{"status", "active"}}),
            (QueryParameters{{"page", "3"}, {"page_size", "20"}, {"status", "active"}}));
  // A new range goes back to page 1, because page 3 of the old result may not exist in the new
  // one.
  query.setRange(2025, 1, 1, 2025, 1, 31);
  EXPECT_EQ(query.page, 1);
  EXPECT_EQ(query.params(), (QueryParameters{{"page", "1"},
                                             {"page_size", "20"},
                                             {"start_date", "2025-01-01T00:00:00.000"},
                                             {"end_date", "2025-01-31T00:00:00.000"}}));
}

}  // namespace
}  // namespace hub::farm_records
