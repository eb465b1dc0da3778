/*
 * Tests the booking data layer without an app: reading records from JSON, formatting and encoding
 * times, building the request body from a draft, and reading reminder preferences. Missing values
 * get defaults, while wrong types in the preferences and draft numbers that can't be parsed are
 * refused with exceptions. Tests that compare times set a TimeZoneScope first, because local times
 * depend on the zone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "features/booking/data/booking.h"
#include "features/booking/data/booking_body.h"
#include "features/booking/data/booking_time.h"
#include "features/booking/data/reminder_preferences.h"
#include "platform/json/json_field_error.h"
#include "tests/support/time_zone_scope.h"

namespace hub::booking {
namespace {

using nlohmann::json;
using platform::DateTime;

TEST(BookingRecord, AMapWithOnlyAnIdReadsTheDefaults) {
  const Booking b = Booking::fromJson({{"id", 4}});
  EXPECT_EQ(b.id(), 4);
  EXPECT_EQ(b.title(), "Booking");
  EXPECT_EQ(b.clientNameOnTiles(), "Client");
  EXPECT_EQ(b.clientNameOnDetail(), "—");
  EXPECT_EQ(b.status(), "pending");
  EXPECT_EQ(statusColor(b.status()), engine::Color(0xFFF9A825));
  // The tint is the status color with its alpha lowered from FF to 28.
  EXPECT_EQ(statusTint(b.status()), engine::Color(0x28F9A825));
  EXPECT_EQ(priorityRowText(b.priority()), "Normal priority");
  EXPECT_EQ(capitalized(b.priority()), "Normal");
  EXPECT_EQ(capitalized(b.paymentStatus()), "Unpaid");
  EXPECT_EQ(b.currency(), "MWK");
  EXPECT_FALSE(b.scheduledAt());
  EXPECT_FALSE(b.quantityText());
  EXPECT_FALSE(b.upcoming());  // a missing status is no status for the upcoming window
}

TEST(BookingRecord, ValuesOutsideTheVocabularies) {
  const Booking b = Booking::fromJson({{"status", "archived"}, {"priority", "urgent"}});
  EXPECT_EQ(b.status(), "archived");
  // An unknown status keeps its text but takes the color of pending.
  EXPECT_EQ(statusColor(b.status()), engine::Color(0xFFF9A825));
  // The row text falls back to normal for a word it doesn't know, while capitalized() passes the
  // received word through, so one priority reads Normal in one place and Urgent in the other.
  EXPECT_EQ(priorityRowText(b.priority()), "Normal priority");
  EXPECT_EQ(priorityColor(b.priority()), engine::Color(0xFF78716C));
  EXPECT_EQ(capitalized(b.priority()), "Urgent");
  struct Case {
    const char* status;
    engine::Color color;
  };
  for (const Case& c : {Case{"confirmed", 0xFF1E88E5}, Case{"completed", 0xFF2E7D32}, Case{"cancelled", 0xFFC62828}})
    EXPECT_EQ(statusColor(c.status), c.color) << c.status;
  EXPECT_EQ(priorityRowText("high"), "High priority");
  EXPECT_EQ(priorityRowText("low"), "Low priority");
}

TEST(BookingRecord, QuantitiesShowAsReceived) {
  // The JSON number type decides the text: an integer stays 3, a floating-point 2.0 keeps its
  // decimal. A unit without a quantity gives no text at all.
  EXPECT_EQ(Booking::fromJson({{"quantity", 3}}).quantityText(), "3");
  EXPECT_EQ(Booking::fromJson({{"quantity", 2.0}, {"quantity_unit", "trays"}}).quantityText(), "2.0 trays");
  EXPECT_EQ(Booking::fromJson({{"quantity", nullptr}, {"quantity_unit", "trays"}}).quantityText(), std::nullopt);
}

TEST(BookingTime, EncodesTheLocalWallClockWithMilliseconds) {
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  // Three decimals are written unless something remains below the millisecond: 250'007
  // microseconds need all six.
  EXPECT_EQ(encodeBookingTime(DateTime::local(2026, 3, 5, 9, 30)), "2026-03-05T09:30:00.000");
  EXPECT_EQ(encodeBookingTime(DateTime::local(2026, 3, 5, 9, 30, 0, 250'007)), "2026-03-05T09:30:00.250007");
  // A UTC value goes as the local wall clock of the same instant.
  EXPECT_EQ(encodeBookingTime(DateTime::utc(2026, 3, 5, 7, 30)), "2026-03-05T09:30:00.000");
}

// New York is five hours behind UTC on this date, so turning to local time would show 04:30 for
// the first case. A text with an offset is brought to UTC, 09:30+02:00 giving 07:30; one with a Z
// or no offset keeps its digits.
TEST(BookingTime, ReadsLenientlyWithoutTurningToLocalTime) {
  testsupport::TimeZoneScope zone("America/New_York");
  struct Case {
    json value;
    const char* shown;  // "" for no date
  };
  const std::vector<Case> cases = {{"2026-03-05T09:30:00Z", "09:30"},
                                   {"2026-03-05 09:30", "09:30"},
                                   {"2026-03-05T09:30:00+02:00", "07:30"},
                                   {"2026-03-05", "00:00"},
                                   {"soon", ""},
                                   {42, ""},
                                   {nullptr, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    const auto at = Booking::fromJson({{"scheduled_at", c.value}}).scheduledAt();
    const std::string shown = at ? formatBookingTime(*at, BookingTimeStyle::detail) : "";
    // Compares the last five characters, the hours and minutes. The min keeps the start at 0 for
    // an empty text; subtracting 5 from a size of 0 would wrap around and make substr throw.
    EXPECT_EQ(shown.substr(shown.size() - std::min<std::size_t>(5, shown.size())), c.shown);
  }
}

TEST(BookingTime, ThePatternsOfEachPlace) {
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  const DateTime at = DateTime::local(2026, 3, 5, 9, 30);
  EXPECT_EQ(formatBookingTime(at, BookingTimeStyle::detail), "Thursday, March 5, 2026 · 09:30");
  EXPECT_EQ(formatBookingTime(at, BookingTimeStyle::form), "Thu, Mar 5, 2026 · 09:30");
  EXPECT_EQ(formatBookingTime(at, BookingTimeStyle::upcoming), "Thu, Mar 5 · 09:30");
  EXPECT_EQ(formatBookingTime(at, BookingTimeStyle::row), "Mar 5, 2026 · 09:30");
  EXPECT_EQ(formatBookingTime(at, BookingTimeStyle::filterDay), "3/5/2026");
}

// The padded title, blank currency and omitted fields show what the body trims and fills in.
// DateTime::local uses the zone in force at the call, so set the scope first when scheduled_at is
// compared.
BookingDraft draft() {
  return {.clientId = 12,
          .title = "  Egg supply ",
          .scheduledAt = DateTime::local(2026, 3, 9, 9, 30),
          .quantity = "2",
          .status = "confirmed",
          .totalAmount = "1500.35",
          .currency = "   "};
}

TEST(BookingBody, ThirteenKeysInOrder) {
  testsupport::TimeZoneScope zone("Africa/Blantyre");
  const auto body = bookingBody(draft());
  std::vector<std::string> keys;
  // A plain nlohmann::json object would give its keys sorted, with booking_type first; the body
  // must keep the order listed here.
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "farm_id", "title", "booking_type", "scheduled_at", "quantity",
                                            "quantity_unit", "notes", "status", "priority", "payment_status",
                                            "total_amount", "currency"}));
  // Comparing the text also fixes how numbers are written, 2.0 for a typed 2, and that fields left
  // out of the draft go as null or a default instead of vanishing.
  EXPECT_EQ(body.dump(), R"({"client_id":12,"farm_id":null,"title":"Egg supply","booking_type":null,)"
                         R"("scheduled_at":"2026-03-09T09:30:00.000","quantity":2.0,"quantity_unit":null,"notes":null,)"
                         R"("status":"confirmed","priority":"normal","payment_status":"unpaid","total_amount":1500.35,)"
                         R"("currency":"MWK"})");
}

TEST(BookingBody, NumberFields) {
  struct Case {
    const char* typed;
    std::optional<std::string> error;
    const char* sent;  // nullptr: refused
  };
  const std::vector<Case> cases = {{"2", std::nullopt, "2.0"},         {" 2.5 ", std::nullopt, "2.5"},
                                   {"", std::nullopt, "null"},         {"   ", std::nullopt, "null"},
                                   {"2,5", "Enter a number", nullptr}, {"abc", "Enter a number", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The field check and the body builder must agree: a text that gets an error message also
    // makes bookingBody throw, while blank text is no error and goes as null.
    EXPECT_EQ(numberFieldError(c.typed), c.error);
    // One field is changed in each draft, so a throw can be traced to it.
    BookingDraft quantity = draft(), amount = draft();
    quantity.quantity = c.typed;
    amount.totalAmount = c.typed;
    if (!c.sent) {
      EXPECT_THROW(bookingBody(quantity), std::invalid_argument);
      EXPECT_THROW(bookingBody(amount), std::invalid_argument);
      continue;
    }
    EXPECT_EQ(bookingBody(quantity)["quantity"].dump(), c.sent);
    EXPECT_EQ(bookingBody(amount)["total_amount"].dump(), c.sent);
  }
}

TEST(ReminderPreferences, DefaultsTypesAndTheOfferedHours) {
  EXPECT_EQ(ReminderPreferences::fromJson(json::object()), ReminderPreferences{});
  const auto stored = ReminderPreferences::fromJson({{"remind_when_due", false}, {"hours_before_value", 5}});
  EXPECT_FALSE(stored.whenDue);
  EXPECT_EQ(stored.hoursBeforeValue, 5);
  // All six keys are written although two were read.
  EXPECT_EQ(stored.toJson().size(), 6u);
  EXPECT_EQ(stored.toJson()["hours_before_value"], 5);
  // A stored hour that isn't among the usual ones is inserted in ascending order; 2 is there
  // already and isn't repeated.
  EXPECT_EQ(offeredReminderHours(5), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 8, 12}));
  EXPECT_EQ(offeredReminderHours(2), (std::vector<std::int64_t>{1, 2, 3, 4, 6, 8, 12}));
  // A wrong type is an error, whereas a missing key takes its default.
  EXPECT_THROW(ReminderPreferences::fromJson({{"remind_1_day_before", "yes"}}), platform::JsonFieldError);
  EXPECT_THROW(ReminderPreferences::fromJson({{"hours_before_value", 2.5}}), platform::JsonFieldError);
  EXPECT_THROW(ReminderPreferences::fromJson(json::array()), std::runtime_error);
}

}  // namespace
}  // namespace hub::booking
