#pragma once
// DailyFarmLogSaveResult: where a daily farm log ended up after a save.

#include <optional>
#include <string>

namespace hub::daily_logs {

struct DailyFarmLogSaveResult {
  // The outbox row that now holds the record; none when the back end took it.
  std::optional<std::string> localOutboxId;
  // The back end accepted the record during this call.
  bool syncedOnline = false;
};

}  // namespace hub::daily_logs
