/*
 * Decodes one identity document for review: the two ids are required, the other kept fields have a
 * default or stay unset.
 */
#include "features/admin/data/pending_verification_item.h"

#include "platform/json/json_fields.h"

namespace hub::admin {

PendingVerificationItem PendingVerificationItem::fromJson(const nlohmann::json& json) {
  PendingVerificationItem item;
  item.id = platform::requiredInt(json, "id");
  item.userId = platform::requiredInt(json, "user_id");
  // Called only for its type check, the result being dropped; an absent or null status skips it.
  if (json.contains("status") && !json["status"].is_null()) platform::requiredText(json, "status");
  item.userName = platform::optionalText(json, "user_name");
  item.userEmail = platform::optionalText(json, "user_email");
  item.verificationType = platform::textOr(json, "verification_type", "document");
  item.documentUrl = platform::textOr(json, "document_url", "");
  item.createdAt = platform::optionalDate(json, "created_at");
  return item;
}

}  // namespace hub::admin
