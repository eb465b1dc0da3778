/*
 * Keeps one finished assessment until the form of its farm takes it, and turns assessments and
 * visual labels into text. setPending, takeFor, pending and clear all work on the same slot, which
 * the sign-out hook also empties. The text functions depend only on their arguments and leave the
 * slot alone.
 */
#include "core/ai/services/health_assessment_bridge.h"

#include <algorithm>
#include <cmath>

#include "core/session/session_hooks.h"
#include "core/utils/text.h"

namespace hub::ai {

namespace {

// As a static inside a function, the slot exists from its first use, whatever order the files'
// globals are set up in.
std::optional<PendingHealthAssessment>& slot() {
  static std::optional<PendingHealthAssessment> pending;
  return pending;
}

const SessionHookRegistration pendingAssessmentHook{{
    .name = "pending health assessment",
    .signedOut = [](platform::ProviderContainer&) { HealthAssessmentBridge::clear(); },
}};

}  // namespace

void HealthAssessmentBridge::setPending(std::int64_t farmId, HealthAssessmentResult result) {
  slot() = PendingHealthAssessment{farmId, std::move(result)};
}

std::optional<HealthAssessmentResult> HealthAssessmentBridge::takeFor(std::int64_t farmId) {
  auto& pending = slot();
  if (!pending || pending->farmId != farmId) return std::nullopt;
  // The result is moved out before the reset, which destroys what the slot holds. A second call
  // for the same farm then finds nothing.
  auto result = std::move(pending->result);
  pending.reset();
  return result;
}

const std::optional<PendingHealthAssessment>& HealthAssessmentBridge::pending() { return slot(); }

void HealthAssessmentBridge::clear() { slot().reset(); }

std::string HealthAssessmentFormPrefill::symptomsText(const HealthAssessmentResult& result) {
  std::string text = result.finding.title;
  if (!result.alternates.empty()) {
    // With alternates A, B and C the text reads "Title. Also consider: A, B"; the third is left
    // out.
    text += ". Also consider: " + result.alternates[0].label;
    if (result.alternates.size() > 1) text += ", " + result.alternates[1].label;
  }
  if (result.usedFollowUpQuestions()) text += ". (Includes farmer symptom answers)";
  return text;
}

std::string HealthAssessmentFormPrefill::notesText(const HealthAssessmentResult& result) {
  std::string text = "Offline health scan (" + healthScanTypeName(result.scanType) + ")\n";
  // The confidence is a share of 1, so 0.876 is shown as 88%.
  text += "Confidence: " + std::to_string(std::lround(result.finding.confidence * 100)) + "%\n";
  if (result.usedFarmLogs) text += "Used cached mortality/egg logs\n";
  if (result.usedImageModel) text += "Enhanced vision model (TFLite)\n";
  text += std::string(HealthAssessmentResult::kNotice) + "\n";
  return trim(text);
}

std::string scanTypeForVisualLabel(const std::string& key) {
  auto is = [&](std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
  };
  // This is the only test on part of a key, and it comes first: any key containing "droppings"
  // ends here. The later ones need the exact key, and an unknown key falls through to
  // "birdExterior".
  if (key.find("droppings") != std::string::npos || is({"worm_like_patterns", "white_urate_excess"}))
    return "droppings";
  if (is({"bumblefoot_pad", "scaly_leg_texture"})) return "foot";
  if (is({"pale_comb", "cyanotic_comb", "swollen_head", "fowl_pox_lesion"})) return "combCloseup";
  if (is({"peck_wound", "hemorrhagic_lesion"})) return "lesionCloseup";
  return "birdExterior";
}

std::string humanizeVisualLabel(const std::string& key) {
  std::string text = key;
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

}  // namespace hub::ai
