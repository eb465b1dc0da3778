// A server whose "total" never comes true cannot keep a pull asking for
// pages: each paged pull stops at the cap, says so in the sync log and keeps
// its mark.

#include <chrono>

#include <gtest/gtest.h>

#include "tests/offline/sync_end_to_end_fixture.h"

namespace hub::offline {
namespace {

using namespace testing;

// Past the cap, so that a pull without one still ends within the test.
constexpr size_t kEndlessPagesServed = 1100;

class PullPageCap : public SyncEndToEnd {
 protected:
  // Every page holds one record and promises far more.
  void serveEndlessly(const std::string& path, json record) {
    server.on("GET", path, [this, path, record](const RecordedRequest&) {
      if (server.requestsTo("GET", path).size() > kEndlessPagesServed)
        return Reply::json({{"items", json::array()}, {"total", 0}});
      return Reply::json({{"items", json::array({record})}, {"total", 1'000'000'000}});
    });
  }
  size_t pagesAsked(const std::string& path) const { return server.requestsTo("GET", path).size(); }
};

TEST_F(PullPageCap, EveryPagedPullStopsAtTheCapAndKeepsItsMark) {
  checker->current = LinkKind::wifi;
  const std::string farms = "/api/v1/farmers/farms", logs = "/api/v1/farmers/farms/12/daily-logs",
                    leads = "/api/v1/crm/leads";
  serveEndlessly(farms, {{"id", 12}, {"name", "North"}, {"updated_at", 2'000}});
  serveEndlessly(logs, {{"id", 900}, {"farm_id", 12}, {"log_date", "2026-12-01"}});
  serveEndlessly(leads, {{"id", 81}, {"name", "Kuku Ltd"}, {"updated_at", "2026-12-01T08:00:00Z"}});
  server.onJson("GET", "/api/v1/marketplace/products", {{"items", json::array()}});
  // Three pulls of up to a thousand pages each: a sanitizer build on two cores needs minutes, not the
  // default half minute.
  runUntilComplete(service->syncAll(SyncScope::full), std::chrono::minutes(5));

  for (const auto& path : {farms, logs, leads}) {
    SCOPED_TRACE(path);
    EXPECT_GT(pagesAsked(path), 1u);
    EXPECT_LE(pagesAsked(path), 1000u);
  }
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_logs WHERE entity_type = 'farms'")[0]["n"], 1);
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_logs WHERE entity_type = 'daily_farm_logs'")[0]["n"], 1);
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM sync_metadata WHERE entity_type IN ('farms', 'crm_leads', "
                "'daily_farm_logs:12')")[0]["n"],
            0)
      << "an unfinished pull moves no mark";
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM farms WHERE server_id = 12")[0]["n"], 1) << "the pages read are kept";
}

}  // namespace
}  // namespace hub::offline
