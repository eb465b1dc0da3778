#pragma once
// CrmStageEditor: the farmer's pipeline stages as the settings page edits
// them before saving the whole list. Terminal stages ("is_terminal" true)
// stay where they are and keep their label; open stages never pass one; the
// last open stage cannot be removed; a new stage goes before the first
// terminal one. After every add, move or remove each "sort_order" is the
// stage's position from 0. Keys the server sent beyond these are kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/crm/data/crm_stages.h"

namespace hub::crm {

class CrmStageEditor {
 public:
  explicit CrmStageEditor(std::vector<nlohmann::json> stages = {}) : stages_(std::move(stages)) {}

  const std::vector<nlohmann::json>& stages() const { return stages_; }
  std::size_t size() const { return stages_.size(); }
  // The stage at `index` as the pipeline reads it.
  CrmStage stageAt(std::size_t index) const { return CrmStage::fromJson(stages_.at(index)); }
  static bool isTerminal(const nlohmann::json& stage);

  bool canMove(std::size_t index, int step) const;
  bool canRemove(std::size_t index) const;

  // Each does nothing where the rules above forbid it; a rename also does
  // nothing with an empty label.
  void rename(std::size_t index, std::string label);
  void move(std::size_t index, int step);
  void remove(std::size_t index);
  // "New stage", keyed "stage_" + `nowMillis`; a key the list already holds
  // gets "_2", "_3", ... so that two adds within one millisecond differ.
  // Gives the new stage's index.
  std::size_t add(std::int64_t nowMillis);

  // The keys of `saved` that the list no longer holds, in `saved`'s order.
  std::vector<std::string> removedKeys(const std::vector<nlohmann::json>& saved) const;

 private:
  void renumber();
  bool holdsKey(const std::string& key) const;

  std::vector<nlohmann::json> stages_;
};

}  // namespace hub::crm
