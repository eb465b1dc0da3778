/*
 * Checks how server records of daily farm logs are turned into cached rows and read back. A record
 * goes through LocalDailyFarmLog::fromApiRow, which reduces its date to a local day, applies
 * defaults to numbers and text, and throws LocalRowError when the date or an id is unusable. The
 * repository then stores rows by server id and reads them by farm and day range. Without an open
 * database an upsert does nothing, so the tests call openLocal before they expect rows.
 */
#include "features/daily_logs/data/daily_farm_log_local_repository.h"

#include "core/offline/local_row_error.h"
#include "local_store_fixture.h"

namespace hub::offline::testing {
namespace {

using nlohmann::json;
using platform::DateTime;

using DailyFarmLogCacheTest = LocalStoreTest;

// Builds a minimal valid record; the date is json so that a test can pass text, a number, null or
// an object.
json record(std::int64_t id, json logDate, std::int64_t farm = 3) {
  return {{"id", id}, {"farm_id", farm}, {"log_date", std::move(logDate)}, {"eggs_collected", 10}};
}

TEST_F(DailyFarmLogCacheTest, LogDatesAreReadAsTheirLocalDayOrRefused) {
  // Expected days are computed as local midnight, so the cases hold in whatever time zone the test
  // runs.
  const auto may1 = DateTime::local(2024, 5, 1).millisecondsSinceEpoch();
  struct Case {
    json logDate;
    std::optional<std::int64_t> day;
  } cases[] = {
      {"2024-05-01T22:30:00", may1},  // late evening stays on its day
      {"2024-05-01", may1},
      {"20240501", may1},                                                                // basic ISO form
      {std::to_string(DateTime::local(2024, 5, 1, 13).millisecondsSinceEpoch()), may1},  // digit text
      {DateTime::local(2024, 5, 1, 9).millisecondsSinceEpoch(), may1},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
      {nullptr, std::nullopt},
      {json::object(), std::nullopt},
  };
  for (const auto& c : cases) {
    // Names the date being tried, since a failure inside the loop would otherwise not tell which
    // case broke.
    SCOPED_TRACE(c.logDate.dump());
    if (c.day) {
      EXPECT_EQ(LocalDailyFarmLog::fromApiRow(record(1, c.logDate)).toDbMap()["log_date"], *c.day);
    } else {
      EXPECT_THROW(LocalDailyFarmLog::fromApiRow(record(1, c.logDate)), LocalRowError);
    }
  }
  // An id must be a number: the text "1" is refused although digit text is accepted for a date.
  // The next record fails for want of a farm_id.
  EXPECT_THROW(LocalDailyFarmLog::fromApiRow({{"id", "1"}, {"farm_id", 3}, {"log_date", "2024-05-01"}}), LocalRowError);
  EXPECT_THROW(LocalDailyFarmLog::fromApiRow({{"id", 1}, {"log_date", "2024-05-01"}}), LocalRowError);
}

TEST_F(DailyFarmLogCacheTest, ServerNumbersFollowTheCountAndPriceRules) {
  auto log = LocalDailyFarmLog::fromApiRow({{"id", 1},
                                            {"farm_id", 3},
                                            {"log_date", "2024-05-01"},
                                            {"eggs_collected", 12.7},
                                            {"eggs_broken", "4"},
                                            {"egg_price_s_mwk", 150},
                                            {"egg_price_m_mwk", "x"},
                                            {"recording_group", {{"name", 9}}},
                                            {"group_name", "ignored"},
                                            {"notes", 5}});
  // Counts drop their fraction, so 12.7 becomes 12, and a count sent as text, such as "4", becomes
  // 0.
  EXPECT_EQ(log.eggsCollected, 12);
  EXPECT_EQ(log.eggsBroken, 0);
  EXPECT_EQ(log.eggPriceSMwk, 150.0);
  // An unusable price stays empty instead of turning into 0, which would read as a real price.
  EXPECT_FALSE(log.eggPriceMMwk);
  EXPECT_EQ(log.feedQuantity, 0.0);
  // The name inside recording_group wins over group_name, and a number there is turned into text.
  EXPECT_EQ(log.groupName, "9");
  EXPECT_EQ(log.notes, "5");
  // With no recording_group the plain group_name is used.
  EXPECT_EQ(
      LocalDailyFarmLog::fromApiRow({{"id", 1}, {"farm_id", 3}, {"log_date", "2024-05-01"}, {"group_name", "Layers"}})
          .groupName,
      "Layers");
}

TEST_F(DailyFarmLogCacheTest, UpsertsReplaceByServerIdAndReadByFarmAndDay) {
  DailyFarmLogLocalRepository repo;
  runUntilComplete(repo.upsertFromServer(record(1, "2024-05-01")));  // no database: nothing
  openLocal();
  // Farm 3 gets four records on three days, two of them on 1 May; the fifth belongs to farm 9 and
  // must not show up in farm 3's results.
  runUntilComplete(repo.upsertBatch({record(1, "2024-05-01T06:00:00"), record(2, "2024-05-01T18:00:00"),
                                     record(3, "2024-05-02"), record(4, "2024-05-03"), record(5, "2024-05-01", 9)}));
  EXPECT_EQ(runUntilComplete(repo.countDistinctLogDays(3)), 3);
  // The start is 15:00 and the end 01:00 of the same day, yet both records are found: the bounds
  // are cut to their day and both ends are included.
  auto sameDay = runUntilComplete(repo.getByFarm(3, DateTime::local(2024, 5, 1, 15), DateTime::local(2024, 5, 1, 1)));
  ASSERT_EQ(sameDay.size(), 2u);
  // An open end leaves 2 and 3 May, fewer than the limit of 5.
  auto window = runUntilComplete(repo.getByFarm(3, DateTime::local(2024, 5, 2), std::nullopt, 5));
  ASSERT_EQ(window.size(), 2u);
  EXPECT_EQ(window[0].serverId, 4);  // newest day first
  EXPECT_EQ(runUntilComplete(repo.getByFarm(3, std::nullopt, std::nullopt, 1)).size(), 1u);

  // Server id 1 comes again with a later day, so its row is replaced: the farm still has four
  // logs, and this one now leads the list.
  auto replaced = record(1, "2024-05-04");
  replaced["eggs_collected"] = 99;
  runUntilComplete(repo.upsertFromServer(replaced));
  auto logs = runUntilComplete(repo.getByFarm(3));
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_EQ(logs[0].serverId, 1);
  EXPECT_EQ(logs[0].eggsCollected, 99);
  EXPECT_EQ(logs[0].payload, replaced);
  // The replaced row was written last, so its cachedAt is the farm's latest.
  EXPECT_EQ(runUntilComplete(repo.getLastCacheTime(3)), logs[0].cachedAt);
  EXPECT_FALSE(runUntilComplete(repo.getLastCacheTime(42)));
}

TEST_F(DailyFarmLogCacheTest, ABatchWithOneBadRecordWritesNothing) {
  openLocal();
  DailyFarmLogLocalRepository repo;
  // The first record is valid but the second has no readable date; storing the first anyway would
  // leave half a batch in the cache.
  EXPECT_THROW(runUntilComplete(repo.upsertBatch({record(1, "2024-05-01"), record(2, "soon")})), LocalRowError);
  EXPECT_THROW(runUntilComplete(repo.upsertFromServer(record(3, "soon"))), LocalRowError);
  EXPECT_TRUE(runUntilComplete(repo.getByFarm(3)).empty());
}

TEST_F(DailyFarmLogCacheTest, EmptyColumnsReadAsZeroAndAPayloadThatIsNoObjectAsNone) {
  openLocal();
  // The row is planted by SQL because upserts fill missing numbers and store the record as an
  // object. The payload '[1]' is valid JSON but an array.
  sql("INSERT INTO daily_farm_logs (server_id, farm_server_id, log_date, "
      "eggs_collected, feed_quantity, "
      "egg_price_s_mwk, payload_json, cached_at) VALUES (1, 3, 0, NULL, NULL, "
      "12, '[1]', 5)");
  auto logs = runUntilComplete(DailyFarmLogLocalRepository().getByFarm(3));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].eggsCollected, 0);
  EXPECT_EQ(logs[0].feedQuantity, 0.0);
  EXPECT_EQ(logs[0].eggPriceSMwk, 12.0);
  EXPECT_FALSE(logs[0].payload);
}

}  // namespace
}  // namespace hub::offline::testing
