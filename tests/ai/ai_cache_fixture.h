#pragma once
// A signed-in farmer on the app harness with a local database of the test's
// own, its daily-log cache seeded as the sync service fills it, and the
// tester's fake clock set to the test's "now".

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/async/main_loop.h"
#include "features/daily_logs/data/daily_farm_log_local_repository.h"
#include "platform/intl/date_time.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::ai::testing {

using nlohmann::json;
using platform::DateTime;

class AiCacheTest : public ::testing::Test {
 protected:
  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  DateTime now = DateTime::local(2026, 3, 10, 9, 30);
  std::int64_t nextId = 1;

  void SetUp() override { setNow(now); }

  void setNow(DateTime moment) {
    now = moment;
    app.tester.clock().setNow(engine::TimePoint(engine::Millis(moment.millisecondsSinceEpoch())));
  }
  DateTime daysBack(int days) const { return now.addDays(-days).startOfDay(); }
  // A server daily log of `farm` dated `daysAgo` calendar days before today.
  json log(std::int64_t farm, int daysAgo, std::int64_t eggs, std::int64_t deaths = 0, double feedKg = 0) {
    return {{"id", nextId++},
            {"farm_id", farm},
            {"log_date", daysBack(daysAgo).toIso8601().substr(0, 10)},
            {"eggs_collected", eggs},
            {"mortality_count", deaths},
            {"feed_quantity", feedKg}};
  }
  void cache(json record) { engine::runUntilComplete(offline::DailyFarmLogLocalRepository().upsertFromServer(record)); }
  template <typename T>
  T run(engine::Task<T> task) {
    return engine::runUntilComplete(std::move(task));
  }
};

}  // namespace hub::ai::testing
