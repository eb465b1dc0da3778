#pragma once
// CrmStages: the rules that turn the farmer's pipeline (a list of stage
// records: "stage_key", "label", "sort_order", "is_terminal",
// "terminal_type") into keys, labels and the open stages. An empty list, or
// one not loaded, falls back to the seven built-in stages.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::crm {

struct CrmStages {
  // The first record's "label" for the key (the key when it has none), else
  // the built-in label, else the key itself.
  static std::string label(const std::string& key, const std::vector<nlohmann::json>& stages = {});
  // The keys by "sort_order" (absent is 0; ties keep list order); the
  // built-in keys for an empty list.
  static std::vector<std::string> stageKeys(const std::vector<nlohmann::json>& stages);
  // The records not marked terminal, in list order; the five built-in open
  // stages as records for an empty list.
  static std::vector<nlohmann::json> openStages(const std::vector<nlohmann::json>& stages);
  // The key of the first record of terminal type "lost"; "lost" otherwise.
  static std::string lostKey(const std::vector<nlohmann::json>& stages);
};

}  // namespace hub::crm
