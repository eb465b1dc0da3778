#pragma once
// TreatmentRow: one health treatment as the treatments table shows it.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::feed_records {

struct TreatmentRow {
  std::optional<std::string> treatmentDate, withdrawalEndDate;  // as received
  std::optional<std::string> medicationName, treatmentType;
  // Only a withdrawal end written as text can be running.
  std::optional<std::string> withdrawalEndText;

  // Lenient: a row shows whatever it has.
  static TreatmentRow fromJson(const nlohmann::json& record);

  // "MMM d, yyyy" of a day as received, the text itself when it is no date,
  // `missing` without one.
  static std::string dayText(const std::optional<std::string>& day, const std::string& missing);
  // The withdrawal runs at `now` (withdrawalActive).
  bool withdrawalActiveAt(const platform::DateTime& now) const;

  bool operator==(const TreatmentRow&) const = default;
};

}  // namespace hub::feed_records
