/*
 * Turns stage records into typed stages and answers what screens ask about them: labels, ordered
 * keys, open stages and the key for lost leads. The lookups take the decoded list and fall back on
 * a built-in pipeline, so they still give an answer when that list is empty. They hold no state.
 */
#include "features/crm/data/crm_stages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/json/json_fields.h"

namespace hub::crm {
namespace {

struct BuiltInStage {
  const char* key;
  const char* label;
  bool open;
};

constexpr std::array<BuiltInStage, 7> kBuiltIn{{
    {"new", "New", true},
    {"contacted", "Contacted", true},
    {"interested", "Interested", true},
    {"quoted", "Quoted", true},
    {"negotiating", "Negotiating", true},
    {"won", "Won", false},
    {"lost", "Lost", false},
}};

}  // namespace

CrmStage CrmStage::fromJson(const nlohmann::json& stage) {
  CrmStage decoded;
  // A record that is no object gives a default stage instead of throwing, so listFrom returns as
  // many stages as it was given.
  if (!stage.is_object()) return decoded;
  decoded.key = platform::textOr(stage, "stage_key", "");
  decoded.label = platform::optionalText(stage, "label");
  decoded.sortOrder = platform::intOr(stage, "sort_order", 0);
  decoded.terminal = platform::optionalFlag(stage, "is_terminal").value_or(false);
  decoded.terminalType = platform::optionalText(stage, "terminal_type");
  return decoded;
}

std::vector<CrmStage> CrmStage::listFrom(const std::vector<nlohmann::json>& stages) {
  std::vector<CrmStage> decoded;
  decoded.reserve(stages.size());
  for (const auto& stage : stages) decoded.push_back(fromJson(stage));
  return decoded;
}

std::string CrmStages::label(const std::string& key, const std::vector<CrmStage>& stages) {
  for (const auto& stage : stages) {
    // A listed stage without a label shows its key; the built-in label isn't tried, as the given
    // list takes precedence.
    if (stage.key == key) return stage.label.value_or(key);
  }
  // Also reached when the list has stages but lacks this key: "won" still reads "Won", and an
  // unknown key is returned as it stands.
  for (const auto& stage : kBuiltIn) {
    if (key == stage.key) return stage.label;
  }
  return key;
}

std::vector<std::string> CrmStages::stageKeys(const std::vector<CrmStage>& stages) {
  std::vector<std::string> keys;
  if (stages.empty()) {
    for (const auto& stage : kBuiltIn) keys.emplace_back(stage.key);
    return keys;
  }
  std::vector<const CrmStage*> ordered;
  for (const auto& stage : stages) ordered.push_back(&stage);
  // Stable, so stages sharing a sort order, such as records without one that all decode to 0, keep
  // their given order. Sorting pointers leaves the caller's list as it was.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const CrmStage* a, const CrmStage* b) { return a->sortOrder < b->sortOrder; });
  for (const CrmStage* stage : ordered) keys.push_back(stage->key);
  return keys;
}

std::vector<CrmStage> CrmStages::openStages(const std::vector<CrmStage>& stages) {
  std::vector<CrmStage> open;
  if (stages.empty()) {
    for (const auto& stage : kBuiltIn) {
      if (stage.open) open.push_back({.key = stage.key, .label = stage.label});
    }
    return open;
  }
  for (const auto& stage : stages) {
    if (!stage.terminal) open.push_back(stage);
  }
  return open;
}

std::string CrmStages::lostKey(const std::vector<CrmStage>& stages) {
  for (const auto& stage : stages) {
    // A stage without a terminal type never equals "lost", so it is passed over; the first match
    // wins.
    if (stage.terminalType == "lost") return stage.key;
  }
  return "lost";
}

}  // namespace hub::crm
