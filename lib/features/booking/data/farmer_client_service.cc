/*
 * Reads and changes the farmer's clients over the shared api_ and hands the records back as raw
 * JSON, which other types parse. Answers pass through record or records first, so a caller gets
 * objects or an exception. Creating and updating treat blank contact values differently:
 * createClient writes them as null, while updateClient needs the earlier values to decide between
 * null and leaving the key out.
 */
#include "features/booking/data/farmer_client_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "platform/json/json_field_error.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::booking {

using nlohmann::json;

namespace {

const std::string kClients = "/farmers/clients";

std::string clientPath(std::int64_t id) { return kClients + "/" + std::to_string(id); }

// Returns its own argument by reference, so the answer must outlive the result. The callers pass
// the data of a response held in their own frame.
const json& record(const json& answer) {
  if (!answer.is_object()) throw std::runtime_error("The answer is not a client record");
  return answer;
}

// "items" of a list answer: none when absent or null; every entry a record.
std::vector<json> records(const json& items) {
  // Null is an empty list, but any other non-array throws. Entries are all checked before the
  // copy, so one that is not an object fails the whole list.
  if (items.is_null()) return {};
  if (!items.is_array()) throw std::runtime_error("The answer is not a list of records");
  for (const auto& item : items)
    if (!item.is_object()) throw std::runtime_error("The answer holds an entry that is not a record");
  return items.get<std::vector<json>>();
}

}  // namespace

engine::Task<std::vector<json>> FarmerClientService::listClients() {
  // Paging is left to the shared reader, with the page limit as its bound: 50 pages of 100 make at
  // most 5000 clients.
  auto reading = analytics::fetchAllPagedFarmItems(api_, kClients, {}, kClientListMaxPages);
  co_return co_await reading;
}

engine::Task<ClientPage> FarmerClientService::listClientsPage(int page, int pageSize, ClientListQuery query) {
  QueryParameters parameters{{"page", std::to_string(page)}, {"page_size", std::to_string(pageSize)}};
  // A filter that is not set adds no parameter at all.
  if (!query.search.empty()) parameters.emplace_back("search", query.search);
  if (query.tag) parameters.emplace_back("tag", *query.tag);
  if (query.staleDays) parameters.emplace_back("stale_days", std::to_string(*query.staleDays));
  // False sends nothing rather than "false".
  if (query.followUpsDue) parameters.emplace_back("follow_ups_due", "true");
  auto api = api_;
  const auto response = co_await api->get(kClients, std::move(parameters));
  const json& answer = record(response.data);
  ClientPage shown;
  // An absent "items" leaves the page empty; a null one reaches records, which gives the same.
  if (const json* items = platform::member(answer, "items")) shown.items = records(*items);
  // An absent or null total stays 0, so 0 does not prove that there are no clients.
  if (const json* total = platform::member(answer, "total"); total && !total->is_null()) {
    if (!total->is_number_integer()) throw std::runtime_error("The total of clients is not a whole number");
    shown.total = total->get<std::int64_t>();
  }
  co_return shown;
}

engine::Task<json> FarmerClientService::createClient(std::string name, ClientContact contact,
                                                     std::vector<std::string> tagNames) {
  json body = json::object();
  body["name"] = std::move(name);
  // The four contact keys are in the body even when blank, as null. On a new client there is no
  // earlier value to tell apart.
  body["contact_phone"] = platform::orNull(contact.phone);
  body["contact_email"] = platform::orNull(contact.email);
  body["address"] = platform::orNull(contact.address);
  body["notes"] = platform::orNull(contact.notes);
  if (!tagNames.empty()) body["tag_names"] = std::move(tagNames);
  auto api = api_;
  const auto response = co_await api->post(kClients, std::move(body));
  co_return record(response.data);
}

engine::Task<json> FarmerClientService::createClientFromOrder(std::int64_t orderId) {
  auto api = api_;
  const auto response = co_await api->post(kClients + "/from-order/" + std::to_string(orderId));
  co_return record(response.data);
}

// `before` must hold the values the client had when editing began. With the default empty one no
// contact value can be cleared, since a blank value is then left out.
engine::Task<json> FarmerClientService::updateClient(std::int64_t clientId, std::string name, ClientContact contact,
                                                     ClientContact before) {
  json body = json::object();
  body["name"] = std::move(name);
  // Say the phone was "0991". Now "0992" sends "0992", now none sends null, and an unchanged
  // "0991" is sent again. None before and now adds no key.
  const auto put = [&body](const char* key, const std::optional<std::string>& now,
                           const std::optional<std::string>& was) {
    if (now)
      body[key] = *now;
    else if (was)
      body[key] = nullptr;
  };
  put("contact_phone", contact.phone, before.phone);
  put("contact_email", contact.email, before.email);
  put("address", contact.address, before.address);
  put("notes", contact.notes, before.notes);
  auto api = api_;
  const auto response = co_await api->put(clientPath(clientId), std::move(body));
  co_return record(response.data);
}

engine::Task<json> FarmerClientService::getClient(std::int64_t clientId) {
  auto api = api_;
  const auto response = co_await api->get(clientPath(clientId));
  co_return record(response.data);
}

engine::Task<void> FarmerClientService::deleteClient(std::int64_t clientId) {
  auto api = api_;
  co_await api->del(clientPath(clientId));
}

engine::Task<std::vector<json>> FarmerClientService::getClientOrders(std::int64_t clientId) {
  auto api = api_;
  const auto response = co_await api->get(clientPath(clientId) + "/orders");
  // The answer itself is the array here, not an object with "items" as in listClientsPage.
  co_return records(response.data);
}

std::optional<std::int64_t> FarmerClientService::accountingContactId(const json& client) {
  const json* value = platform::member(client, "accounting_contact_id");
  if (!value || value->is_null()) return std::nullopt;
  // A number such as 5.0 throws too, as the JSON library stores it as a float.
  // ClientFormResult::fromMap passes this exception on.
  if (!value->is_number_integer()) throw platform::JsonFieldError("accounting_contact_id", "is not an integer");
  return value->get<std::int64_t>();
}

std::shared_ptr<FarmerClientService> createFarmerClientService(platform::Ref ref) {
  return std::make_shared<FarmerClientService>(ref.watch(apiClientProvider));
}

}  // namespace hub::booking
