#pragma once
// DailyFarmLogPage: enters or edits the daily farm log of one farm for one
// day, opened by the log's server id or by a date, and saves it online or
// into the outbox when the back end is out of reach.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::daily_logs {

class DailyFarmLogPage final : public engine::StatefulComponent {
 public:
  DailyFarmLogPage(std::int64_t farmId, std::optional<std::int64_t> logId, std::optional<std::string> date)
      : farmId(farmId), logId(logId), date(std::move(date)) {}
  std::int64_t farmId;
  std::optional<std::int64_t> logId;
  std::optional<std::string> date;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::daily_logs
