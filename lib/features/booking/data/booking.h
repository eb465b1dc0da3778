#pragma once
// Booking: one of the farmer's appointments with a client, kept as the map
// the server sent; its readers give what the pages show for each key,
// with the defaults for a missing or null value. The three vocabularies
// (status, priority, payment) with their labels and colours live here too.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/color.h"
#include "platform/intl/date_time.h"

namespace hub::booking {

struct VocabularyEntry {
  const char* value;
  const char* label;
};

// "pending", "confirmed", "completed", "cancelled" with their menu labels.
const std::vector<VocabularyEntry>& bookingStatuses();
// "low", "normal", "high".
const std::vector<VocabularyEntry>& bookingPriorities();
// "unpaid", "partial", "paid".
const std::vector<VocabularyEntry>& bookingPaymentStates();

// A status's colour: amber for "pending" and any value outside the four.
engine::Color statusColor(const std::string& status);
// The chip's tint: the colour at alpha 40 of 255.
engine::Color statusTint(const std::string& status);
// A priority's colour on list rows: grey for "normal" and any other value.
engine::Color priorityColor(const std::string& priority);
// "Low priority", "High priority"; "Normal priority" for any other value.
std::string priorityRowText(const std::string& priority);
// The first letter in upper case ("urgent" → "Urgent", "" stays "").
std::string capitalized(std::string text);

class Booking {
 public:
  Booking() = default;
  // Any object is a booking; its members are read as the pages need them.
  static Booking fromJson(nlohmann::json record);

  std::optional<std::int64_t> id() const;
  std::optional<std::int64_t> clientId() const;
  std::optional<std::int64_t> farmId() const;
  std::string title() const;                      // "Booking" when missing
  std::string titleAsReceived() const;            // "" when missing (the form's field)
  std::optional<std::string> clientName() const;  // tiles read "Client", the detail page "—" without one
  std::string clientNameOnTiles() const { return clientName().value_or("Client"); }
  std::string clientNameOnDetail() const { return clientName().value_or("—"); }
  std::string farmName() const;     // "" when missing
  std::string bookingType() const;  // "" when missing
  std::optional<platform::DateTime> scheduledAt() const;
  std::optional<std::string> quantity() const;  // as received
  std::string quantityUnit() const;
  // "2.0 trays", "3" without a unit; none without a quantity.
  std::optional<std::string> quantityText() const;
  std::string notes() const;
  std::string status() const;                      // "pending" when missing
  std::string priority() const;                    // "normal" when missing
  std::string paymentStatus() const;               // "unpaid" when missing
  std::optional<std::string> totalAmount() const;  // as received
  std::string currency() const;                    // "MWK" when missing
  // Whether the status, as received, is "pending" or "confirmed" (a missing
  // status is neither).
  bool upcoming() const;

  const nlohmann::json& record() const { return record_; }
  bool operator==(const Booking&) const = default;

 private:
  explicit Booking(nlohmann::json record) : record_(std::move(record)) {}
  nlohmann::json record_ = nlohmann::json::object();
};

}  // namespace hub::booking
