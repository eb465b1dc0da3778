#pragma once
// CrmBulkChange: one change to the selected leads, as "/crm/leads/bulk"
// takes it with their ids: a stage, an assignee (or none), tags to add and
// remove, or the deletion.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::crm {

struct CrmTagChanges {
  std::vector<std::string> add;
  std::vector<std::string> remove;
  bool operator==(const CrmTagChanges&) const = default;
};

struct CrmBulkChange {
  std::optional<std::string> stage;
  bool assigns = false;
  std::optional<std::int64_t> assignee;  // with `assigns`: none unassigns
  CrmTagChanges tags;
  bool deletes = false;

  static CrmBulkChange toStage(std::string stage) { return {.stage = std::move(stage)}; }
  static CrmBulkChange assignTo(std::optional<std::int64_t> userId) { return {.assigns = true, .assignee = userId}; }
  static CrmBulkChange retag(CrmTagChanges tags) { return {.tags = std::move(tags)}; }
  static CrmBulkChange deletion() { return {.deletes = true}; }

  // "ids", then "stage", "assigned_to_user_id" (null to unassign),
  // "tag_names_add" and "tag_names_remove" when not empty, "delete" true.
  nlohmann::json toJson(const std::vector<std::int64_t>& ids) const;

  bool operator==(const CrmBulkChange&) const = default;
};

}  // namespace hub::crm
