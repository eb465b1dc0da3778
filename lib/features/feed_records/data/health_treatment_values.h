#pragma once
// The health treatment record: the body the treatment form sends and the
// withdrawal state the treatments table shows.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::feed_records {

// The five treatment types: value sent, label shown.
const std::vector<std::pair<std::string, std::string>>& treatmentTypeOptions();

struct TreatmentEntry {
  std::int64_t farmId = 0;
  platform::DateTime day;  // local midnight of the treatment day
  std::string treatmentType;
  std::string symptoms, medicationName, dosage, durationDays, withdrawalDays, notes;  // as typed
  std::optional<std::int64_t> batchId, groupId;
};
// Texts as typed and null when empty; the day counts as whole numbers or null.
nlohmann::json treatmentRecordBody(const TreatmentEntry& entry);

// Eggs and meat may not be sold while the withdrawal runs: through the end
// instant of a value with a time of day or a zone, and through the whole last
// day of a bare date or a zoneless midnight ("2025-03-05" and
// "2025-03-05T00:00:00" both end when 6 March begins, local time).
bool withdrawalActive(const nlohmann::json& treatment, const platform::DateTime& now);
// The same for the text of "withdrawal_end_date".
bool withdrawalEndActive(const std::string& endText, const platform::DateTime& now);

}  // namespace hub::feed_records
