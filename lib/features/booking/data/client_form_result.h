#pragma once
// ClientFormResult: what the quick client form hands back, read from the
// created client record.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::booking {

struct ClientFormResult {
  std::int64_t id = 0;
  std::optional<std::int64_t> accountingContactId;
  std::string name;
  std::optional<std::string> email;
  std::optional<std::string> phone;

  // A missing or non-integer "id" (or "accounting_contact_id" of another
  // type than an integer) throws platform::JsonFieldError.
  static ClientFormResult fromMap(const nlohmann::json& client);
  // The result of a create's answer; none when it names no integer id (the
  // client exists all the same: another try would add it twice).
  static std::optional<ClientFormResult> ofCreated(const nlohmann::json& client);
  bool operator==(const ClientFormResult&) const = default;
};

}  // namespace hub::booking
