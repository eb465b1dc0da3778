/*
 * Decodes the duplicates answer into groups of leads and clients. readDuplicateGroups awaits the
 * service and passes each group object to DuplicateGroup::fromJson, which reads both contact lists
 * through the same helpers. Malformed lists and entries are skipped, while a failed request
 * reaches the caller.
 */
#include "features/crm_leads/data/duplicate_groups.h"

#include "features/crm/data/crm_service.h"
#include "platform/json/json_fields.h"

namespace hub::crm_leads {

using nlohmann::json;

namespace {

// Calls `decode` in list order. A missing key, a value that is no array and items that are no
// objects are passed over without an error.
template <typename Decode>
void eachObject(const json& record, const char* key, Decode decode) {
  if (const json* list = platform::member(record, key); list && list->is_array())
    for (const auto& item : *list)
      if (item.is_object()) decode(item);
}

// An empty phone counts as missing, so phone "" with an e-mail gives the e-mail; if both are empty
// the result is none, never "".
std::optional<std::string> reachOf(const json& record, const char* phone, const char* email) {
  auto text = platform::optionalText(record, phone);
  if (!text || text->empty()) text = platform::optionalText(record, email);
  if (text && text->empty()) return std::nullopt;
  return text;
}

// The key names are parameters because leads and clients store their phone and e-mail under
// different ones.
DuplicateContact contactOf(const json& record, const char* phone, const char* email) {
  return {.id = platform::optionalInt(record, "id"),
          .name = platform::optionalText(record, "name"),
          .reach = reachOf(record, phone, email)};
}

}  // namespace

DuplicateGroup DuplicateGroup::fromJson(const json& group) {
  DuplicateGroup decoded{.byPhone = platform::textOr(group, "match_type", "") == "phone",
                         .key = platform::textOr(group, "key", "")};
  eachObject(group, "leads",
             [&](const json& lead) { decoded.leads.push_back(contactOf(lead, "contact_phone", "contact_email")); });
  eachObject(group, "clients",
             [&](const json& client) { decoded.clients.push_back(contactOf(client, "phone", "email")); });
  return decoded;
}

// The service is taken by value so that the coroutine shares ownership of it while suspended.
engine::Task<std::vector<DuplicateGroup>> readDuplicateGroups(std::shared_ptr<crm::CrmService> service) {
  auto scanning = service->getDuplicates();
  const json answer = co_await scanning;
  std::vector<DuplicateGroup> groups;
  eachObject(answer, "groups", [&](const json& group) { groups.push_back(DuplicateGroup::fromJson(group)); });
  co_return groups;
}

}  // namespace hub::crm_leads
