#pragma once
// DailyLogFormValues: a daily farm log as its form shows it, read from the
// record once: its ids, its day and the text of each entry field.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::daily_logs {

struct DailyLogFormValues {
  std::optional<std::int64_t> serverId;      // "id"
  std::optional<std::string> localOutboxId;  // "local_outbox_id" of a log still on this device
  std::optional<std::string> day;            // "yyyy-MM-dd" of a text "log_date" that reads as a day
  // dailyLogFieldText of each of dailyLogFields(), in that order.
  std::vector<std::string> fieldTexts;

  static DailyLogFormValues fromJson(const nlohmann::json& record);
  bool operator==(const DailyLogFormValues&) const = default;
};

// The record of `dateText` with the fields' texts (in the order of
// dailyLogFields()), as buildDailyLogRecord; a missing text is empty.
nlohmann::json dailyLogRecordOfTexts(const std::string& dateText, const std::vector<std::string>& fieldTexts);

}  // namespace hub::daily_logs
