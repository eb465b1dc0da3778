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

std::string stageKeyOf(const nlohmann::json& stage) {
  return stage.is_object() ? platform::textOr(stage, "stage_key", "") : std::string();
}

}  // namespace

std::string CrmStages::label(const std::string& key, const std::vector<nlohmann::json>& stages) {
  for (const auto& stage : stages) {
    if (!stage.is_object() || stageKeyOf(stage) != key) continue;
    return platform::optionalText(stage, "label").value_or(key);
  }
  for (const auto& stage : kBuiltIn) {
    if (key == stage.key) return stage.label;
  }
  return key;
}

std::vector<std::string> CrmStages::stageKeys(const std::vector<nlohmann::json>& stages) {
  std::vector<std::string> keys;
  if (stages.empty()) {
    for (const auto& stage : kBuiltIn) keys.emplace_back(stage.key);
    return keys;
  }
  std::vector<std::pair<std::int64_t, std::string>> ordered;
  for (const auto& stage : stages) {
    const std::int64_t order = stage.is_object() ? platform::intOr(stage, "sort_order", 0) : 0;
    ordered.emplace_back(order, stageKeyOf(stage));
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, key] : ordered) keys.push_back(std::move(key));
  return keys;
}

std::vector<nlohmann::json> CrmStages::openStages(const std::vector<nlohmann::json>& stages) {
  std::vector<nlohmann::json> open;
  if (stages.empty()) {
    for (const auto& stage : kBuiltIn) {
      if (stage.open) open.push_back({{"stage_key", stage.key}, {"label", stage.label}, {"is_terminal", false}});
    }
    return open;
  }
  for (const auto& stage : stages) {
    const bool terminal = stage.is_object() && platform::optionalFlag(stage, "is_terminal").value_or(false);
    if (!terminal) open.push_back(stage);
  }
  return open;
}

std::string CrmStages::lostKey(const std::vector<nlohmann::json>& stages) {
  for (const auto& stage : stages) {
    if (stage.is_object() && platform::optionalText(stage, "terminal_type") == "lost") return stageKeyOf(stage);
  }
  return "lost";
}

}  // namespace hub::crm
