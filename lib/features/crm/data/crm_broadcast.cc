/*
 * Writes the broadcast's audience as a request body and reads the preview and product answers.
 * Absent counts become "0" and absent flags false, while a product without an id is dropped.
 */
#include "features/crm/data/crm_broadcast.h"

#include "platform/json/json_fields.h"

namespace hub::crm {

using nlohmann::json;

namespace {

std::string countText(const json& preview, const char* key) {
  return platform::optionalAsReceived(preview, key).value_or("0");
}

// Only the JSON value true passes; 1, "true" and an absent key all read as false, so sending stays
// off unless it is plainly allowed.
bool isTrue(const json& record, const char* key) {
  const json* value = platform::member(record, key);
  return value && *value == json(true);
}

}  // namespace

nlohmann::ordered_json CrmBroadcastAudience::toJson() const {
  // Ordered json keeps insertion order where plain json would sort the keys, so these assignments
  // fix the order sent.
  nlohmann::ordered_json body;
  body["message"] = message;
  body["tag_names"] = tagNames;
  body["product_id"] = productId ? nlohmann::ordered_json(*productId) : nlohmann::ordered_json(nullptr);
  body["include_leads"] = includeLeads;
  body["include_clients"] = includeClients;
  return body;
}

CrmBroadcastPreview CrmBroadcastPreview::fromJson(const json& p) {
  return {.recipients = countText(p, "recipient_count"),
          .inApp = countText(p, "in_app_count"),
          .sms = countText(p, "sms_count"),
          .email = countText(p, "email_count"),
          .unreachable = countText(p, "unreachable_count"),
          .canSend = isTrue(p, "can_send"),
          .cooldownOk = isTrue(p, "cooldown_ok")};
}

std::optional<CrmBroadcastProduct> CrmBroadcastProduct::fromJson(const json& product) {
  const auto id = platform::optionalInt(product, "id");
  if (!id) return std::nullopt;
  return CrmBroadcastProduct{.id = *id, .name = platform::textOr(product, "name", "Product")};
}

}  // namespace hub::crm
