#pragma once
// The records of the client book as its pages show them: a client, one of
// its marketplace orders and one of its sales activities. Every text member
// holds the value as received ("" when absent or null), so nothing the server
// sent is reworded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/booking/data/farmer_client_service.h"

namespace hub::booking {

struct ClientRecord {
  std::optional<std::int64_t> id;  // none when not an integer
  std::string name;
  std::string phone;
  std::string email;
  std::string address;
  std::string notes;
  std::vector<std::string> tagNames;             // the names of the "tags" objects
  std::optional<std::string> convertedFromLead;  // "converted_from_lead_id" as received

  static ClientRecord fromJson(const nlohmann::json& client);
  // "Unnamed" for a client without a name.
  std::string shownName() const;
  // Phone and e-mail, each when there, joined by " · ".
  std::string contactLine() const;
  // The contact values a form starts with (trimmed, none when blank).
  ClientContact contact() const;
};

struct ClientOrder {
  std::optional<std::int64_t> id;
  std::string orderNumber;
  std::string status;
  std::string paymentStatus;
  std::string totalAmount;  // as received: only shown

  static ClientOrder fromJson(const nlohmann::json& order);
  // The order number, "Order" without one.
  std::string title() const;
  // "<payment status> · <total> MWK".
  std::string subtitle() const;
};

struct ClientActivity {
  std::optional<std::int64_t> id;
  std::string summary;
  std::string type;
  std::optional<std::string> occurredAt;

  static ClientActivity fromJson(const nlohmann::json& activity);
  // The type ("note" without one), and when it happened in local time when
  // that reads: "call · Mar 5 2:30 PM".
  std::string subtitle() const;
};

// The body of an activity's edit: only its summary.
nlohmann::json activitySummaryUpdate(std::string summary);

template <typename Record>
std::vector<Record> recordsOf(const std::vector<nlohmann::json>& items) {
  std::vector<Record> records;
  records.reserve(items.size());
  for (const auto& item : items) records.push_back(Record::fromJson(item));
  return records;
}

}  // namespace hub::booking
