/*
 * Checks what was typed into the hatch, loss and activity forms and turns it into entries that can
 * write their own JSON body. Each reader collects messages under the field's wire key and sets the
 * entry only when there are none, so a caller gets either an entry or messages. The bodies write
 * every key and use null for an optional value that was left empty.
 */
#include "features/collaboration/data/collaboration_record_entries.h"

#include "core/utils/text.h"
#include "platform/json/number_text.h"

namespace hub::collaboration {

using nlohmann::ordered_json;

namespace {

// Text made only of blanks counts as none, which body() later writes as null.
std::optional<std::string> trimmedOrNone(const std::string& typed) {
  std::string t = trim(typed);
  return t.empty() ? std::nullopt : std::optional<std::string>(std::move(t));
}

// Empty: none. Not a number, or below 0: a message for `key`.
std::optional<DecimalAmount> readTypedNumber(const std::string& typed, const char* key, FieldMessages& messages) {
  const std::string t = trim(typed);
  if (t.empty()) return std::nullopt;
  // Tested before parsing so that an oversized number gets its own message, not the one for text
  // that is no number.
  if (DecimalAmount::tooLarge(t)) {
    messages[key] = kAmountTooLargeMessage;
    return std::nullopt;
  }
  // " 12.5 " gives 12.5, and "abc" gives none with a message. "-3" is returned as -3 along with a
  // message, so callers must go by `messages`, not by whether a value came back. None without a
  // message means the field was empty.
  auto value = DecimalAmount::parse(t);
  if (!value)
    messages[key] = kEnterNumber;
  else if (value->sign() < 0)
    messages[key] = kEnterZeroOrMore;
  return value;
}

ordered_json nullWhenNone(const std::optional<std::string>& text) {
  return text ? ordered_json(*text) : ordered_json();
}
// A whole number goes as one (1500, not 1500.0), as it was typed.
ordered_json nullWhenNone(const std::optional<DecimalAmount>& amount) {
  if (!amount) return ordered_json();
  if (const auto whole = platform::parseInteger(amount->exactText())) return *whole;
  return ordered_json(amount->toJson());
}

}  // namespace

ordered_json HatchEntry::body() const {
  ordered_json body = ordered_json::object();
  body["chicks_hatched"] = chicksHatched;
  body["notes"] = nullWhenNone(notes);
  return body;
}

ordered_json LossEntry::body() const {
  ordered_json body = ordered_json::object();
  body["item_type"] = itemType;
  body["quantity"] = nullWhenNone(quantity);
  body["value_amount"] = nullWhenNone(valueAmount);
  body["notes"] = nullWhenNone(notes);
  return body;
}

ordered_json ActivityEntry::body() const {
  ordered_json body = ordered_json::object();
  body["activity_type"] = activityType;
  body["title"] = title;
  body["description"] = nullWhenNone(description);
  body["quantity"] = nullWhenNone(quantity);
  body["unit"] = nullWhenNone(unit);
  body["value_amount"] = nullWhenNone(valueAmount);
  return body;
}

Checked<HatchEntry> readHatch(const HatchFields& fields) {
  Checked<HatchEntry> out;
  // Unlike the optional numbers below, an empty count is an error, since no number can be read
  // from it. A count of 0 is accepted.
  const auto count = platform::parseInteger(fields.chicksHatched);
  if (!count)
    out.messages["chicks_hatched"] = kEnterChicks;
  else if (*count < 0)
    out.messages["chicks_hatched"] = kEnterZeroOrMore;
  // `count` may be dereferenced here only because a missing count has already left a message.
  if (out.messages.empty()) out.entry = HatchEntry{.chicksHatched = *count, .notes = trimmedOrNone(fields.notes)};
  return out;
}

Checked<LossEntry> readLoss(const LossFields& fields) {
  Checked<LossEntry> out;
  LossEntry entry;
  entry.itemType = trim(fields.itemType);
  if (entry.itemType.empty()) out.messages["item_type"] = kEnterItemType;
  // Reading goes on after a failed field, so one pass reports every problem in the form. Quantity
  // and value may both be empty; the item type may not.
  entry.quantity = readTypedNumber(fields.quantity, "quantity", out.messages);
  entry.valueAmount = readTypedNumber(fields.valueAmount, "value_amount", out.messages);
  entry.notes = trimmedOrNone(fields.notes);
  if (out.messages.empty()) out.entry = std::move(entry);
  return out;
}

// Type and title are required, the other fields optional. A unit is accepted without a quantity,
// and a quantity without a unit.
Checked<ActivityEntry> readActivity(const ActivityFields& fields) {
  Checked<ActivityEntry> out;
  ActivityEntry entry;
  entry.activityType = trim(fields.activityType);
  if (entry.activityType.empty()) out.messages["activity_type"] = kEnterActivityType;
  entry.title = trim(fields.title);
  if (entry.title.empty()) out.messages["title"] = kEnterTitle;
  entry.description = trimmedOrNone(fields.description);
  entry.quantity = readTypedNumber(fields.quantity, "quantity", out.messages);
  entry.unit = trimmedOrNone(fields.unit);
  entry.valueAmount = readTypedNumber(fields.valueAmount, "value_amount", out.messages);
  if (out.messages.empty()) out.entry = std::move(entry);
  return out;
}

}  // namespace hub::collaboration
