/*
 * Reads clients, orders and activities leniently from JSON and builds the lines their pages show.
 * The fromJson methods go through recordText and integerId, so an absent text becomes "" and an
 * unusable id becomes none. The title and line methods then work on the stored text alone and put
 * a fallback word where a name, number or type is empty.
 */
#include "features/booking/data/client_record.h"

#include "core/utils/text.h"
#include "features/booking/data/client_record_text.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::booking {

using nlohmann::json;

namespace {

// "  " gives none and " Anna " gives "Anna".
std::optional<std::string> nonBlank(const std::string& text) {
  std::string trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

// Does not throw, unlike ClientFormResult::fromMap: a record without a usable id can still be
// shown.
std::optional<std::int64_t> integerId(const json& record) {
  const json* id = platform::member(record, "id");
  if (!id || !id->is_number_integer()) return std::nullopt;
  return id->get<std::int64_t>();
}

}  // namespace

ClientRecord ClientRecord::fromJson(const json& client) {
  ClientRecord r{.id = integerId(client),
                 .name = recordText(client, "name"),
                 .phone = recordText(client, "contact_phone"),
                 .email = recordText(client, "contact_email"),
                 .address = recordText(client, "address"),
                 .notes = recordText(client, "notes")};
  // Entries that are not objects are skipped, while an object without a name still adds "". The
  // list can thus be shorter than "tags".
  if (const json* tags = platform::member(client, "tags"); tags && tags->is_array())
    for (const auto& tag : *tags)
      if (tag.is_object()) r.tagNames.push_back(recordText(tag, "name"));
  r.convertedFromLead = platform::optionalAsReceived(client, "converted_from_lead_id");
  return r;
}

std::string ClientRecord::shownName() const { return name.empty() ? "Unnamed" : name; }

std::string ClientRecord::contactLine() const {
  std::string line;
  for (const std::string* value : {&phone, &email}) {
    if (value->empty()) continue;
    // The separator depends on what is already in the line, so an e-mail without a phone starts
    // the line with no " · " before it.
    line += (line.empty() ? "" : " · ") + *value;
  }
  return line;
}

ClientContact ClientRecord::contact() const {
  // Trimming happens here and not in fromJson, which keeps the text as received. Blank must become
  // none, because FarmerClientService::updateClient reads an empty optional as no value.
  return {.phone = nonBlank(phone), .email = nonBlank(email), .address = nonBlank(address), .notes = nonBlank(notes)};
}

ClientOrder ClientOrder::fromJson(const json& order) {
  return {.id = integerId(order),
          .orderNumber = recordText(order, "order_number"),
          .status = recordText(order, "status"),
          .paymentStatus = recordText(order, "payment_status"),
          .totalAmount = recordText(order, "total_amount")};
}

std::string ClientOrder::title() const { return orderNumber.empty() ? "Order" : orderNumber; }

std::string ClientOrder::subtitle() const { return paymentStatus + " · " + totalAmount + " MWK"; }

ClientActivity ClientActivity::fromJson(const json& activity) {
  return {.id = integerId(activity),
          .summary = recordText(activity, "summary"),
          .type = recordText(activity, "activity_type"),
          .occurredAt = platform::optionalText(activity, "occurred_at")};
}

std::string ClientActivity::subtitle() const {
  std::string line = type.empty() ? "note" : type;
  // An absent or unparsable time leaves the type alone on the line.
  if (occurredAt)
    if (auto at = platform::DateTime::parseIso(*occurredAt)) {
      // Converted once before both formats, so that the day and the hour come from the same local
      // clock, also around midnight.
      const auto local = at->toLocal();
      line += " · " + platform::formatDate(local, "MMMd") + " " + platform::formatDate(local, "jm");
    }
  return line;
}

json activitySummaryUpdate(std::string summary) {
  json body = json::object();
  body["summary"] = std::move(summary);
  return body;
}

}  // namespace hub::booking
