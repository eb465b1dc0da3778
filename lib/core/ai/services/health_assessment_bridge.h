#pragma once
// The hand-off of a finished health assessment from the scan page to the
// treatment record form of the same farm, and the texts the form pre-fills
// from it.
//
// One process-wide slot, read and written on the event loop only. A new
// assessment replaces the old one; the form of the same farm takes it once;
// signing out empties it (the assessment is the user's).

#include <cstdint>
#include <optional>
#include <string>

#include "core/ai/health_assessment_result.h"

namespace hub::ai {

struct PendingHealthAssessment {
  std::int64_t farmId = 0;
  HealthAssessmentResult result;
};

class HealthAssessmentBridge {
 public:
  static void setPending(std::int64_t farmId, HealthAssessmentResult result);
  // The pending assessment, when it is farm `farmId`'s, taken out of the slot;
  // one of another farm stays where it is.
  static std::optional<HealthAssessmentResult> takeFor(std::int64_t farmId);
  static const std::optional<PendingHealthAssessment>& pending();
  static void clear();
};

struct HealthAssessmentFormPrefill {
  // The title, then the first two alternates, then a mark when answers were given.
  static std::string symptomsText(const HealthAssessmentResult& result);
  // Scan type, confidence in whole percent, what informed it and the notice.
  static std::string notesText(const HealthAssessmentResult& result);
};

// The scan type name a labelled health image of this visual signal belongs to.
std::string scanTypeForVisualLabel(const std::string& key);
// The key with blanks for underscores.
std::string humanizeVisualLabel(const std::string& key);

}  // namespace hub::ai
