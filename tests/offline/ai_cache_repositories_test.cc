/*
 * Runs the price board cache and the health scan history against the local database and checks
 * them from both ends: through what the repositories return, and through the rows that raw SQL
 * finds. Each repository call is asynchronous and is driven to its end before the next step. The
 * tests fix three rules: a replacement happens whole or not at all, a read limit does not delete
 * rows, and one bad row does not cost the others.
 */
#include "core/offline/health_scan_history_repository.h"
#include "core/offline/local_row_error.h"
#include "features/market_intelligence/data/price_board_cache_repository.h"
#include "local_store_fixture.h"

namespace hub::offline::testing {
namespace {

using nlohmann::json;

using AiCacheRepositoriesTest = LocalStoreTest;

json priceRow(int id, double price = 1000) { return {{"id", id}, {"price_per_unit", price}, {"region", "South"}}; }

TEST_F(AiCacheRepositoriesTest, APriceBoardPullReplacesTheCacheAndReadsTheNewestFive) {
  PriceBoardCacheRepository repo;
  runUntilComplete(repo.replaceAll({priceRow(1)}));  // no database: nothing
  openLocal();
  // Rows 900 and 901 must be gone after the next replacement; had it appended, the count below
  // would be 52, not 50.
  runUntilComplete(repo.replaceAll({priceRow(900), priceRow(901)}));
  std::vector<json> rows;
  for (int i = 1; i <= 50; ++i) rows.push_back(priceRow(i, i * 10));
  runUntilComplete(repo.replaceFromAnswer({{"items", rows}}));
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM price_board_cache").at(0)["n"], 50);
  auto entries = runUntilComplete(repo.getAll());
  // The five-row limit belongs to the read: all 50 rows are still in the table.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].region, "South");
  EXPECT_FALSE(entries[0].payload);
}

TEST_F(AiCacheRepositoriesTest, AFailedConversionOrAnAnswerWithoutItemsKeepsTheOldCache) {
  openLocal();
  PriceBoardCacheRepository repo;
  runUntilComplete(repo.replaceAll({priceRow(1), priceRow(2)}));
  // Row 3 converts and row 4 does not, so a replacement that wrote row by row would leave 3 behind
  // or lose 1 and 2.
  EXPECT_THROW(runUntilComplete(repo.replaceAll({priceRow(3), {{"id", 4}, {"price_per_unit", "cheap"}}})),
               LocalRowError);
  EXPECT_THROW(runUntilComplete(repo.replaceFromAnswer({{"total", 0}})), LocalRowError);
  EXPECT_THROW(runUntilComplete(repo.replaceFromAnswer({{"items", nullptr}})), LocalRowError);
  auto ids = sql("SELECT server_id FROM price_board_cache ORDER BY server_id");
  EXPECT_EQ(ids, (std::vector<json>{{{"server_id", 1}}, {{"server_id", 2}}}));
  // An empty list is a valid answer and clears the cache, unlike a missing or null "items".
  runUntilComplete(repo.replaceFromAnswer({{"items", json::array()}}));
  EXPECT_TRUE(runUntilComplete(repo.getAll()).empty());
}

ai::HealthAssessmentResult assessment(std::string condition = "coccidiosis") {
  ai::HealthAssessmentResult result;
  result.scanType = ai::HealthScanType::combCloseup;
  result.finding.conditionId = condition;
  result.finding.title = "Coccidiosis";
  result.finding.confidence = 0.72;
  result.alternates = {{"worms", "Worms", 0.2}};
  result.usedImageModel = true;
  return result;
}

TEST_F(AiCacheRepositoriesTest, ScansAreSavedAndTheFiftyNewestListed) {
  openLocal();
  HealthScanHistoryRepository repo;
  runUntilComplete(repo.saveAssessment(3, "/tmp/a.jpg", assessment()));
  auto one = runUntilComplete(repo.listForFarm(3));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].scanType, ai::HealthScanType::combCloseup);
  EXPECT_TRUE(one[0].usedTflite);
  EXPECT_FALSE(one[0].usedFollowUpQuestions);
  EXPECT_EQ(sql("SELECT used_follow_up_questions FROM health_scan_history").at(0)["used_follow_up_questions"], 0);
  // Compared as text, so key order counts too. The image model flag is not in this JSON; it comes
  // back through usedTflite.
  EXPECT_EQ(one[0].assessmentJson,
            R"({"condition_id":"coccidiosis","title":"Coccidiosis","confidence":0.72,)"
            R"("alternates":[{"id":"worms","label":"Worms","score":0.2}],"scan_type":"combCloseup"})");

  // Makes the first scan the oldest beyond doubt, so the fifty saved next must push it off the
  // list.
  sql("UPDATE health_scan_history SET scanned_at = 1");
  for (int i = 0; i < 50; ++i) runUntilComplete(repo.saveAssessment(3, std::nullopt, assessment("n")));
  auto listed = runUntilComplete(repo.listForFarm(3));
  EXPECT_EQ(listed.size(), 50u);
  for (const auto& entry : listed) EXPECT_EQ(entry.conditionId, "n");
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM health_scan_history").at(0)["n"], 51);
  EXPECT_TRUE(runUntilComplete(repo.listForFarm(4)).empty());
}

TEST_F(AiCacheRepositoriesTest, OneUnreadableScanIsSkippedNotTheWholeHistory) {
  openLocal();
  HealthScanHistoryRepository repo;
  runUntilComplete(repo.saveAssessment(3, std::nullopt, assessment()));
  runUntilComplete(repo.saveAssessment(3, std::nullopt, assessment()));
  // No scan type has this name, so the row cannot be turned back into an entry.
  sql("UPDATE health_scan_history SET scan_type = 'xray' WHERE rowid = 1");
  EXPECT_EQ(runUntilComplete(repo.listForFarm(3)).size(), 1u);
}

}  // namespace
}  // namespace hub::offline::testing
