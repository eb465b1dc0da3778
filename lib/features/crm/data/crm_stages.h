#pragma once
// CrmStages: the rules that turn the farmer's pipeline (a list of stage
// records: "stage_key", "label", "sort_order", "is_terminal",
// "terminal_type") into keys, labels and the open stages. An empty list, or
// one not loaded, falls back to the seven built-in stages.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::crm {

// One stage of the pipeline as its record says.
struct CrmStage {
  std::string key;                          // "stage_key"; empty when absent
  std::optional<std::string> label;         // "label", when text
  std::int64_t sortOrder = 0;               // "sort_order"; absent is 0
  bool terminal = false;                    // "is_terminal" true; any other value is open
  std::optional<std::string> terminalType;  // "terminal_type": "won" or "lost"

  // Lenient: a record that is not an object gives a stage without a key.
  static CrmStage fromJson(const nlohmann::json& stage);
  static std::vector<CrmStage> listFrom(const std::vector<nlohmann::json>& stages);

  bool operator==(const CrmStage&) const = default;
};

struct CrmStages {
  // The first stage's label for the key (the key when it has none), else
  // the built-in label, else the key itself.
  static std::string label(const std::string& key, const std::vector<CrmStage>& stages = {});
  // The keys by sort order (ties keep list order); the built-in keys for an
  // empty list.
  static std::vector<std::string> stageKeys(const std::vector<CrmStage>& stages);
  // The stages not marked terminal, in list order; the five built-in open
  // stages for an empty list.
  static std::vector<CrmStage> openStages(const std::vector<CrmStage>& stages);
  // The key of the first stage of terminal type "lost"; "lost" otherwise.
  static std::string lostKey(const std::vector<CrmStage>& stages);
};

}  // namespace hub::crm
