#pragma once
// DailyLogsListPage: one farm's daily farm logs from the back end, 24 a page,
// grouped by calendar day with the day's totals; filtered by recording group;
// opens a log, a day's egg edit and the record chooser; deletes a log.

#include <cstdint>

#include "engine/ui/component.h"

namespace hub::daily_logs {

class DailyLogsListPage final : public engine::StatefulComponent {
 public:
  explicit DailyLogsListPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::daily_logs
