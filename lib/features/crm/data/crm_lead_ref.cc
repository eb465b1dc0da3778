/*
 * Turns a lead record or a bare id into a reference that holds either an integer or a text, and
 * reads it back.
 */
#include "features/crm/data/crm_lead_ref.h"

#include <stdexcept>

namespace hub::crm {

CrmLeadRef CrmLeadRef::of(const nlohmann::json& lead) {
  // Anything but an object with an "id" is taken as the id itself, so {"id": 7} and 7 both give
  // server(7).
  const nlohmann::json& id = lead.is_object() && lead.contains("id") ? lead["id"] : lead;
  if (id.is_number_integer()) return server(id.get<std::int64_t>());
  if (id.is_string() && !id.get<std::string>().empty()) return local(id.get<std::string>());
  throw std::invalid_argument("A lead needs an integer id or a local id");
}

std::optional<std::int64_t> CrmLeadRef::serverId() const {
  if (const auto* id = std::get_if<std::int64_t>(&id_)) return *id;
  return std::nullopt;
}

std::optional<std::string> CrmLeadRef::localId() const {
  if (const auto* id = std::get_if<std::string>(&id_)) return *id;
  return std::nullopt;
}

nlohmann::json CrmLeadRef::storeKey() const {
  if (auto id = serverId()) return *id;
  // Without an integer the variant must hold the text, so localId() has a value here.
  return *localId();
}

}  // namespace hub::crm
