#include <gtest/gtest.h>

#include "engine/async/main_loop.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/presentation/providers/achievements_provider.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::engagement {
namespace {

TEST(Achievements, AListWithAnEntryThatIsNotARecordFailsWhole) {
  testsupport::AppHarness app("farmer");
  const auto service = app.container().read(engagementServiceProvider);
  app.server.onJson("GET", "/api/v1/engagement/achievements", nlohmann::json::array({{{"name", "A"}}, 7}));
  EXPECT_THROW(engine::runUntilComplete(service->getAchievements()), std::runtime_error);
  app.server.onJson("GET", "/api/v1/engagement/achievements", {{"items", nlohmann::json::array()}});
  EXPECT_THROW(engine::runUntilComplete(service->getAchievements()), std::runtime_error);
}

TEST(Achievements, ProgressIsShownOnlyForBadgesNotEarnedWithATarget) {
  const std::pair<nlohmann::json, std::optional<double>> cases[] = {
      {{{"progress", 7.9}, {"target_value", 10}}, 0.79},
      {{{"progress", 12}, {"target_value", 10}}, 1.0},
      {{{"progress", 3}, {"target_value", 10}, {"earned", true}}, std::nullopt},
      {{{"progress", 3}, {"target_value", 0}}, std::nullopt},
      {{{"progress", 3}}, std::nullopt},
  };
  for (const auto& [json, fraction] : cases)
    EXPECT_EQ(Achievement::fromJson(json).progressFraction(), fraction) << json;
  EXPECT_EQ(Achievement::fromJson(Achievement::fromJson({{"name", "A"}, {"earned", true}}).toJson()).name, "A");
}

}  // namespace
}  // namespace hub::engagement
