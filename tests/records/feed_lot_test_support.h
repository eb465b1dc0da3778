#pragma once
// What the feed lot, feed usage, treatment and sales tests share: the farm's
// paths on the fake back end, a fixed "now" and a time-zone scope.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/ui/ui.h"
#include "platform/intl/date_time.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/time_zone_scope.h"

namespace hub::farm_records::records_test {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

inline const std::string kFarm = "/farmers/farms/5";
inline std::string api(const std::string& path) { return "/api/v1" + kFarm + path; }

using ZoneScope = testsupport::TimeZoneScope;

// The requests the app sent to the farm's `path`.
inline std::vector<RecordedRequest> sent(testsupport::AppHarness& app, const std::string& method,
                                         const std::string& path) {
  return app.sent(method, kFarm + path);
}

// Pumps until the farm's `path` got `count` requests of `method`.
inline void waitForRequest(testsupport::AppHarness& app, const std::string& method, const std::string& path,
                           std::size_t count = 1) {
  app.waitForRequests(method, kFarm + path, count);
}

// Opens the date picker with a tap on `opener` and confirms `day` in it.
inline void pickDay(testsupport::AppHarness& app, const engine::Finder& opener, engine::CalendarDate day) {
  app.tester.tap(opener);
  app.tester.pumpUntilSettled();
  app.tester.pickDate(engine::byKind(engine::PrimitiveKind::DatePicker), day);
  app.tester.tap(engine::byText("OK"));
  app.tester.pumpUntilSettled();
}

}  // namespace hub::farm_records::records_test
