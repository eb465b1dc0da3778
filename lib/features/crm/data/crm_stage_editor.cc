/*
 * Edits an in-memory list of stage records and sends nothing itself. canMove and canRemove hold
 * the rules, and move and remove ask them first, so a forbidden call leaves the list untouched.
 * Every change of order or length ends in renumber, which keeps "sort_order" equal to the
 * position. Stages are matched by "stage_key", while the editing calls take an index that is valid
 * only until the next such change.
 */
#include "features/crm/data/crm_stage_editor.h"

#include <algorithm>

#include "platform/json/json_fields.h"

namespace hub::crm {

using nlohmann::json;

namespace {
std::string keyOf(const json& stage) { return platform::textOr(stage, "stage_key", ""); }
}  // namespace

bool CrmStageEditor::isTerminal(const json& stage) { return platform::flagOr(stage, "is_terminal", false); }

bool CrmStageEditor::canMove(std::size_t index, int step) const {
  if (index >= stages_.size() || isTerminal(stages_[index])) return false;
  // Signed arithmetic lets index 0 with step -1 give -1, which the range check refuses; unsigned
  // it would wrap.
  const auto target = std::int64_t(index) + step;
  if (target < 0 || target >= std::int64_t(stages_.size())) return false;
  return !isTerminal(stages_[std::size_t(target)]);
}

bool CrmStageEditor::canRemove(std::size_t index) const {
  if (index >= stages_.size() || isTerminal(stages_[index])) return false;
  // Terminal stages don't count here, so one open stage beside two terminal ones has to stay.
  return std::count_if(stages_.begin(), stages_.end(), [](const json& s) { return !isTerminal(s); }) > 1;
}

void CrmStageEditor::rename(std::size_t index, std::string label) {
  if (index >= stages_.size() || isTerminal(stages_[index]) || label.empty()) return;
  stages_[index]["label"] = std::move(label);
}

void CrmStageEditor::move(std::size_t index, int step) {
  if (!canMove(index, step)) return;
  // The target is the final position, so it needs no adjusting after the erase: in A, B, C, moving
  // index 0 by 1 leaves B, C, and inserting at 1 gives B, A, C.
  const auto target = std::size_t(std::int64_t(index) + step);
  json stage = std::move(stages_[index]);
  stages_.erase(stages_.begin() + std::ptrdiff_t(index));
  stages_.insert(stages_.begin() + std::ptrdiff_t(target), std::move(stage));
  renumber();
}

void CrmStageEditor::remove(std::size_t index) {
  if (!canRemove(index)) return;
  stages_.erase(stages_.begin() + std::ptrdiff_t(index));
  renumber();
}

std::size_t CrmStageEditor::add(std::int64_t nowMillis) {
  const auto firstTerminal = std::find_if(stages_.begin(), stages_.end(), isTerminal);
  // With no terminal stage the search stops at the end, and the new stage is appended.
  const auto position = std::size_t(firstTerminal - stages_.begin());
  const std::string base = "stage_" + std::to_string(nowMillis);
  std::string key = base;
  for (int n = 2; holdsKey(key); ++n) key = base + "_" + std::to_string(n);
  stages_.insert(stages_.begin() + std::ptrdiff_t(position), json{{"stage_key", key},
                                                                  {"label", "New stage"},
                                                                  {"sort_order", position},
                                                                  {"is_terminal", false},
                                                                  {"terminal_type", nullptr}});
  renumber();
  return position;
}

std::vector<std::string> CrmStageEditor::removedKeys(const std::vector<json>& saved) const {
  std::vector<std::string> removed;
  for (const auto& stage : saved) {
    const std::string key = keyOf(stage);
    // A saved record without a key can't be looked up, so it is never reported as removed.
    if (!key.empty() && !holdsKey(key)) removed.push_back(key);
  }
  return removed;
}

void CrmStageEditor::renumber() {
  for (std::size_t i = 0; i < stages_.size(); ++i) stages_[i]["sort_order"] = i;
}

bool CrmStageEditor::holdsKey(const std::string& key) const {
  return std::any_of(stages_.begin(), stages_.end(), [&](const json& s) { return keyOf(s) == key; });
}

}  // namespace hub::crm
