/*
 * Builds the request body of a bulk change from only the parts that are set, so an untouched field
 * has no key while unassigning sends null.
 */
#include "features/crm/data/crm_bulk_change.h"

namespace hub::crm {

nlohmann::json CrmBulkChange::toJson(const std::vector<std::int64_t>& ids) const {
  nlohmann::json body = nlohmann::json::object();
  body["ids"] = ids;
  if (stage) body["stage"] = *stage;
  if (assigns) body["assigned_to_user_id"] = assignee ? nlohmann::json(*assignee) : nlohmann::json(nullptr);
  if (!tags.add.empty()) body["tag_names_add"] = tags.add;
  if (!tags.remove.empty()) body["tag_names_remove"] = tags.remove;
  if (deletes) body["delete"] = true;
  return body;
}

}  // namespace hub::crm
