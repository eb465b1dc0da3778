/*
 * Turns one entry of the actions log into a record and words who did it.
 */
#include "features/admin/data/admin_action_record.h"

#include "platform/json/json_fields.h"

namespace hub::admin {

AdminActionRecord AdminActionRecord::fromJson(const nlohmann::json& j) {
  platform::requireObject(j, "admin action");
  return {.actionType = platform::optionalAsReceived(j, "action_type"),
          .description = platform::optionalAsReceived(j, "description"),
          .createdAt = platform::optionalText(j, "created_at"),
          .adminName = platform::optionalAsReceived(j, "admin_name"),
          .adminId = platform::optionalAsReceived(j, "admin_id")};
}

std::string AdminActionRecord::adminText() const {
  // Presence decides, not content: a name that is present but empty is returned as it is. Without
  // a name, id "7" gives "Admin #7".
  if (adminName) return *adminName;
  return "Admin #" + adminId.value_or("?");
}

}  // namespace hub::admin
