/*
 * Converts between a daily log's JSON record and the texts its form edits. Reading yields the ids,
 * the day and one text per entry field. Writing matches texts back to field keys by position
 * alone, so both directions rest on the order of dailyLogFields().
 */
#include "features/daily_logs/data/daily_log_form_values.h"

#include <string_view>

#include "features/daily_logs/data/daily_farm_log_fields.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_values.h"

namespace hub::daily_logs {

DailyLogFormValues DailyLogFormValues::fromJson(const nlohmann::json& record) {
  DailyLogFormValues values{.serverId = platform::intAt(record, "id"),
                            .localOutboxId = platform::stringAt(record, "local_outbox_id")};
  if (const auto* logDate = platform::member(record, "log_date"); logDate && logDate->is_string())
    if (auto day = platform::DateTime::parseIso(logDate->get<std::string>()))
      values.day = platform::formatDate(*day, "yyyy-MM-dd");
  for (const auto& field : dailyLogFields()) values.fieldTexts.push_back(dailyLogFieldText(field, record));
  return values;
}

nlohmann::json dailyLogRecordOfTexts(const std::string& dateText, const std::vector<std::string>& fieldTexts) {
  const auto& fields = dailyLogFields();
  return buildDailyLogRecord(dateText, [&](const char* key) {
    // The shorter list bounds the scan, so a key beyond the end of fieldTexts falls through to the
    // empty text below.
    for (size_t i = 0; i < fields.size() && i < fieldTexts.size(); ++i)
      if (std::string_view(fields[i].key) == key) return fieldTexts[i];
    return std::string();
  });
}

}  // namespace hub::daily_logs
