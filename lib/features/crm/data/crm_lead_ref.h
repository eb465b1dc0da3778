#pragma once
// CrmLeadRef: how a lead is named. A lead has the back end's integer id,
// except one created offline, which is known by its local id (a UUID) until
// a sync gives it one. Only the integer ever reaches a path.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace hub::crm {

class CrmLeadRef {
 public:
  static CrmLeadRef server(std::int64_t id) { return CrmLeadRef(id); }
  static CrmLeadRef local(std::string localId) { return CrmLeadRef(std::move(localId)); }
  // A lead record's "id": an integer names the server's lead, a text the
  // local row. Throws std::invalid_argument for anything else.
  static CrmLeadRef of(const nlohmann::json& lead);

  std::optional<std::int64_t> serverId() const;
  std::optional<std::string> localId() const;
  // The id as the local store looks it up (a number or the local id).
  nlohmann::json storeKey() const;

  bool operator==(const CrmLeadRef&) const = default;

 private:
  explicit CrmLeadRef(std::variant<std::int64_t, std::string> id) : id_(std::move(id)) {}
  std::variant<std::int64_t, std::string> id_;
};

}  // namespace hub::crm
