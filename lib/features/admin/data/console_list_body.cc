/*
 * Reads the list envelope shared by the console's decoders, taking a missing list as empty but
 * refusing an "items" of another type.
 */
#include "features/admin/data/console_list_body.h"

#include "platform/json/json_fields.h"

namespace hub::admin {

const nlohmann::json& consoleListItems(const nlohmann::json& body) {
  // Static, so the returned reference outlives the call; otherwise it points into body and lasts
  // only as long.
  static const nlohmann::json kNone = nlohmann::json::array();
  platform::requireObject(body, "list");
  const auto it = body.find("items");
  if (it == body.end() || it->is_null()) return kNone;
  if (!it->is_array()) throw platform::JsonFieldError("items", "not a list");
  return *it;
}

std::int64_t consoleListTotal(const nlohmann::json& body) { return platform::intOr(body, "total", 0); }

bool consoleEmptyBody(const nlohmann::json& data) {
  return data.is_null() || (data.is_string() && data.get_ref<const std::string&>().empty());
}

}  // namespace hub::admin
