/*
 * Decodes tag records one for one: the list keeps its order and length, and a record without a
 * name stays in it with an empty one.
 */
#include "features/crm/data/crm_tag.h"

#include "platform/json/json_fields.h"

namespace hub::crm {

CrmTag CrmTag::fromJson(const nlohmann::json& tag) {
  return {.id = platform::optionalInt(tag, "id"), .name = platform::textOr(tag, "name", "")};
}

std::vector<CrmTag> CrmTag::listFrom(const std::vector<nlohmann::json>& tags) {
  std::vector<CrmTag> decoded;
  decoded.reserve(tags.size());
  for (const auto& tag : tags) decoded.push_back(fromJson(tag));
  return decoded;
}

}  // namespace hub::crm
