#pragma once
// The broadcast's records: the audience and message as sent (its keys in the
// order written), the back end's preview of who it reaches, and a product
// the farmer can narrow it to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::crm {

struct CrmBroadcastAudience {
  std::string message;
  std::vector<std::string> tagNames;
  std::optional<std::int64_t> productId;  // none: every product
  bool includeLeads = true;
  bool includeClients = true;

  // "message", "tag_names", "product_id" (null for none), "include_leads",
  // "include_clients", in that order.
  nlohmann::ordered_json toJson() const;
  bool operator==(const CrmBroadcastAudience&) const = default;
};

struct CrmBroadcastPreview {
  // Each as sent; absent or null as "0".
  std::string recipients = "0", inApp = "0", sms = "0", email = "0", unreachable = "0";
  bool canSend = false;     // "can_send" true
  bool cooldownOk = false;  // "cooldown_ok" true

  static CrmBroadcastPreview fromJson(const nlohmann::json& preview);
  bool operator==(const CrmBroadcastPreview&) const = default;
};

struct CrmBroadcastProduct {
  std::int64_t id = 0;
  std::string name = "Product";

  // None for a product without an integer id.
  static std::optional<CrmBroadcastProduct> fromJson(const nlohmann::json& product);
  bool operator==(const CrmBroadcastProduct&) const = default;
};

}  // namespace hub::crm
