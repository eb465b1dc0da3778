/*
 * Makes the booking form's client and farm choices from the server's records, and narrows the
 * clients by a search. A client keeps lower-case copies of its three searched texts, made once
 * when it is read, so a search only has to lower the query.
 */
#include "features/booking/data/booking_choices.h"

#include <algorithm>
#include <cctype>

#include "core/utils/text.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::booking {

using nlohmann::json;

namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::optional<std::int64_t> choiceId(const json& record) {
  const json* id = platform::member(record, "id");
  if (!id || !id->is_number_integer()) return std::nullopt;
  return id->get<std::int64_t>();
}

// The fallback key is read only when the first one gives no value; with neither, the result is "".
std::string firstText(const json& record, const char* key, const char* fallback) {
  if (auto text = platform::optionalAsReceived(record, key)) return *text;
  return platform::optionalAsReceived(record, fallback).value_or("");
}

}  // namespace

std::optional<ClientChoice> ClientChoice::fromJson(const json& client) {
  const auto id = choiceId(client);
  if (!id) return std::nullopt;
  ClientChoice c;
  c.id = *id;
  c.name = platform::optionalAsReceived(client, "name").value_or("");
  c.email = firstText(client, "contact_email", "email");
  c.phone = firstText(client, "contact_phone", "phone");
  // The copies are taken after the three texts are set. Code that later changes a name, e-mail or
  // phone would leave matches() searching the old one.
  c.lowerName_ = lowerCase(c.name);
  c.lowerEmail_ = lowerCase(c.email);
  c.lowerPhone_ = lowerCase(c.phone);
  return c;
}

// The query must already be in lower case: "Ann" would find nothing, as the copies hold no capital
// A.
bool ClientChoice::matches(std::string_view q) const {
  return lowerName_.find(q) != std::string::npos || lowerEmail_.find(q) != std::string::npos ||
         lowerPhone_.find(q) != std::string::npos;
}

std::optional<FarmChoice> FarmChoice::fromJson(const json& farm) {
  const auto id = choiceId(farm);
  if (!id) return std::nullopt;
  std::string name = platform::optionalAsReceived(farm, "name").value_or("");
  return FarmChoice{.id = *id, .name = name.empty() ? "Farm" : std::move(name)};
}

std::vector<const ClientChoice*> filterClientChoices(const std::vector<ClientChoice>& clients,
                                                     std::string_view search) {
  // For example, " ANN " becomes "ann" and finds "Joanna".
  const std::string query = lowerCase(trim(std::string(search)));
  // These point into the caller's vector, so they hold only while it is neither changed nor
  // destroyed.
  std::vector<const ClientChoice*> shown;
  shown.reserve(clients.size());
  for (const auto& client : clients)
    if (query.empty() || client.matches(query)) shown.push_back(&client);
  return shown;
}

}  // namespace hub::booking
