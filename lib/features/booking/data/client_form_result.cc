/*
 * Reads the created client's record strictly in fromMap, and gives ofCreated as the form that does
 * not throw on a bad record.
 */
#include "features/booking/data/client_form_result.h"

#include "features/booking/data/farmer_client_service.h"
#include "platform/json/json_fields.h"

namespace hub::booking {

ClientFormResult ClientFormResult::fromMap(const nlohmann::json& client) {
  const nlohmann::json* id = platform::member(client, "id");
  // The text "7" and the number 7.0 are both refused, as neither is stored as a JSON integer.
  if (!id || !id->is_number_integer()) throw platform::JsonFieldError("id", "is not an integer");
  return {.id = id->get<std::int64_t>(),
          .accountingContactId = FarmerClientService::accountingContactId(client),
          .name = platform::optionalAsReceived(client, "name").value_or(""),
          .email = platform::optionalAsReceived(client, "contact_email"),
          .phone = platform::optionalAsReceived(client, "contact_phone")};
}

std::optional<ClientFormResult> ClientFormResult::ofCreated(const nlohmann::json& client) {
  try {
    // Here the strictness of fromMap turns into an empty result, so the caller tests for a value
    // instead of catching an exception.
    return fromMap(client);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace hub::booking
