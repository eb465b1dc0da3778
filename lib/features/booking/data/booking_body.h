#pragma once
// The body of a booking's create and update: the thirteen keys, always, in
// the server's order, from what the form holds.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::booking {

inline constexpr const char* kEnterANumber = "Enter a number";

// What the booking form holds, as typed (texts are trimmed here).
struct BookingDraft {
  std::int64_t clientId = 0;
  std::optional<std::int64_t> farmId;
  std::string title;
  std::string bookingType;
  platform::DateTime scheduledAt;
  std::string quantity;  // a decimal number, or blank
  std::string quantityUnit;
  std::string notes;
  std::string status = "pending";
  std::string priority = "normal";
  std::string paymentStatus = "unpaid";
  std::string totalAmount;  // a decimal number, or blank
  std::string currency;
};

// "Enter a number" for a text that is neither blank nor a decimal number
// ("2,5", "abc"); none otherwise. The form refuses to save while a number
// field says so.
std::optional<std::string> numberFieldError(const std::string& text);

// Quantity and amount go as JSON reals ("2" as 2.0), blank as null; a blank
// currency as "MWK". A number field that numberFieldError refuses throws
// std::invalid_argument: such a draft is never sent.
nlohmann::ordered_json bookingBody(const BookingDraft& draft);

}  // namespace hub::booking
