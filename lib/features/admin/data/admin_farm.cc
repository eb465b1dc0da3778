/*
 * Reads one farm of the console's list from JSON, field by field, leaving absent values unset so
 * that the display fallbacks can apply later.
 */
#include "features/admin/data/admin_farm.h"

#include "platform/json/json_fields.h"

namespace hub::admin {

AdminFarm AdminFarm::fromJson(const nlohmann::json& j) {
  using platform::optionalAsReceived;
  using platform::optionalText;
  // Designated initializers must follow the order in which the struct declares its fields, so a
  // new field has to take the same place in both.
  return {.id = platform::optionalInt(j, "id"),
          .name = optionalText(j, "name"),
          .status = optionalText(j, "status"),
          .location = optionalText(j, "location"),
          .farmerId = optionalAsReceived(j, "farmer_id"),
          .totalArea = optionalAsReceived(j, "total_area"),
          .latitude = optionalAsReceived(j, "latitude"),
          .longitude = optionalAsReceived(j, "longitude"),
          .logoUrl = optionalText(j, "logo_url"),
          .establishedDate = optionalAsReceived(j, "established_date"),
          .createdAt = optionalAsReceived(j, "created_at"),
          .description = optionalText(j, "description")};
}

}  // namespace hub::admin
