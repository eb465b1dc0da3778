/*
 * Reads a booking out of the JSON object the server sent, and gives the fixed status, priority and
 * payment words their labels and colours. The record is kept whole and a reader looks its key up
 * when called, so making a booking checks none of its members. Two small helpers do most lookups
 * and answer none when there is no usable value; the reader then puts its own default in place or
 * passes the none on.
 */
#include "features/booking/data/booking.h"

#include <cctype>

#include "features/booking/data/booking_time.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::booking {

using nlohmann::json;

namespace {

constexpr engine::Color kAmber = 0xFFF9A825;
constexpr engine::Color kBlue = 0xFF1E88E5;
constexpr engine::Color kGreen = 0xFF2E7D32;
constexpr engine::Color kRed = 0xFFC62828;
constexpr engine::Color kGrey = 0xFF78716C;

std::optional<std::string> textOf(const json& record, const char* key) {
  return platform::optionalAsReceived(record, key);
}

// Accepts JSON integers only: 12 is read, while "12" in quotes and 12.0 both give none.
std::optional<std::int64_t> integerOf(const json& record, const char* key) {
  const json* value = platform::member(record, key);
  if (!value || !value->is_number_integer()) return std::nullopt;
  return value->get<std::int64_t>();
}

}  // namespace

const std::vector<VocabularyEntry>& bookingStatuses() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference and to the entries' text pointers.
  static const std::vector<VocabularyEntry> entries = {
      {"pending", "Pending"}, {"confirmed", "Confirmed"}, {"completed", "Completed"}, {"cancelled", "Cancelled"}};
  return entries;
}

const std::vector<VocabularyEntry>& bookingPriorities() {
  static const std::vector<VocabularyEntry> entries = {{"low", "Low"}, {"normal", "Normal"}, {"high", "High"}};
  return entries;
}

const std::vector<VocabularyEntry>& bookingPaymentStates() {
  static const std::vector<VocabularyEntry> entries = {{"unpaid", "Unpaid"}, {"partial", "Partial"}, {"paid", "Paid"}};
  return entries;
}

engine::Color statusColor(const std::string& status) {
  if (status == "confirmed") return kBlue;
  if (status == "completed") return kGreen;
  if (status == "cancelled") return kRed;
  return kAmber;
}

// Goes through statusColor(), so a status outside the four gets the amber tint to match its amber
// colour.
engine::Color statusTint(const std::string& status) { return statusColor(status).withAlpha(40); }

engine::Color priorityColor(const std::string& priority) {
  if (priority == "low") return kGreen;
  if (priority == "high") return kRed;
  return kGrey;
}

std::string priorityRowText(const std::string& priority) {
  if (priority == "low") return "Low priority";
  if (priority == "high") return "High priority";
  return "Normal priority";
}

std::string capitalized(std::string text) {
  // The cast matters because std::toupper is undefined for negative values, which a char of
  // non-ASCII text can have. Only the first byte is changed.
  if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

Booking Booking::fromJson(json record) {
  // An array, a string or null becomes an empty object, so the readers below can count on an
  // object and fall back to their defaults.
  if (!record.is_object()) record = json::object();
  return Booking(std::move(record));
}

std::optional<std::int64_t> Booking::id() const { return integerOf(record_, "id"); }
std::optional<std::int64_t> Booking::clientId() const { return integerOf(record_, "client_id"); }
std::optional<std::int64_t> Booking::farmId() const { return integerOf(record_, "farm_id"); }
std::string Booking::title() const { return textOf(record_, "title").value_or("Booking"); }
// Differs from title() in its default: a form filled from this one shows an empty field, not the
// word "Booking", which could then be saved as a real title.
std::string Booking::titleAsReceived() const { return textOf(record_, "title").value_or(""); }
std::optional<std::string> Booking::clientName() const { return textOf(record_, "client_name"); }
std::string Booking::farmName() const { return textOf(record_, "farm_name").value_or(""); }
std::string Booking::bookingType() const { return textOf(record_, "booking_type").value_or(""); }

std::optional<platform::DateTime> Booking::scheduledAt() const {
  const json* value = platform::member(record_, "scheduled_at");
  // The raw JSON value goes to the parser, which may itself answer none, so callers must expect
  // none even when the key is present.
  return value ? parseBookingTime(*value) : std::nullopt;
}

std::optional<std::string> Booking::quantity() const { return textOf(record_, "quantity"); }
std::string Booking::quantityUnit() const { return textOf(record_, "quantity_unit").value_or(""); }

std::optional<std::string> Booking::quantityText() const {
  auto amount = quantity();
  // A unit without a quantity is not shown at all.
  if (!amount) return std::nullopt;
  const std::string unit = quantityUnit();
  return unit.empty() ? *amount : *amount + " " + unit;
}

std::string Booking::notes() const { return textOf(record_, "notes").value_or(""); }
std::string Booking::status() const { return textOf(record_, "status").value_or("pending"); }
std::string Booking::priority() const { return textOf(record_, "priority").value_or("normal"); }
std::string Booking::paymentStatus() const { return textOf(record_, "payment_status").value_or("unpaid"); }
std::optional<std::string> Booking::totalAmount() const { return textOf(record_, "total_amount"); }
std::string Booking::currency() const { return textOf(record_, "currency").value_or("MWK"); }

bool Booking::upcoming() const {
  // Reads the key directly and not through status(), whose "pending" default would count a booking
  // without a status as upcoming.
  const auto status = textOf(record_, "status");
  return status && (*status == "pending" || *status == "confirmed");
}

}  // namespace hub::booking
