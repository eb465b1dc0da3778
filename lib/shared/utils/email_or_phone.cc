/*
 * Turns typed sign-in text into a normalised e-mail address or phone number, or rejects it.
 * tryParse trims the text and lets one test choose the path: text containing '@' must match the
 * e-mail pattern, anything else goes through normalizePhone. validate runs the same parse and
 * turns a failure into a message, so a form accepts what tryParse accepts.
 */
#include "shared/utils/email_or_phone.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "core/utils/text.h"

namespace hub {
namespace {

// The HTML address pattern without the apostrophe in the local part; the
// domain needs at least two labels.
const std::regex& emailRegex() {
  // Compiled on the first call and reused, since building a std::regex is costly. A domain label
  // has 1 to 63 characters and neither begins nor ends with a hyphen.
  static const std::regex pattern(
      "^[a-zA-Z0-9.!#$%&*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
      "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)+$");
  return pattern;
}

std::string lowerAscii(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

std::string toString(IdentifierKind kind) {
  return kind == IdentifierKind::email ? "IdentifierKind.email" : "IdentifierKind.phone";
}

std::optional<std::string> ParsedIdentifier::normalizePhone(const std::string& text) {
  const std::string trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  const bool plus = trimmed.front() == '+';
  std::string digits;
  for (char c : trimmed)
    if (c >= '0' && c <= '9') digits += c;
  // Counts digits only; the plus, spaces and dashes were dropped above.
  if (digits.size() < 8 || digits.size() > 15) return std::nullopt;
  std::string result;
  if (plus) {
    result = "+" + digits;
  } else if (digits.front() == '0' && (digits.size() == 9 || digits.size() == 10)) {
    // Must come before the branch for 10 or more digits, which would turn a national number into a
    // refused "+0…". "0991234567" loses its 0 and becomes "+265991234567".
    result = "+265" + digits.substr(1);
  } else if (digits.size() >= 10) {
    result = "+" + digits;
  } else {
    // Eight digits, or nine not starting with 0, and no plus: nothing tells which country code
    // belongs in front.
    return std::nullopt;
  }
  // No country code begins with 0, so "+0…" can never be dialled: refuse it
  // rather than send the back end a number that reaches nobody.
  if (result[1] == '0') return std::nullopt;
  return result;
}

std::optional<ParsedIdentifier> ParsedIdentifier::tryParse(const std::optional<std::string>& text) {
  const std::string trimmed = trim(text.value_or(""));
  if (trimmed.empty()) return std::nullopt;
  if (trimmed.find('@') != std::string::npos) {
    std::string lower = lowerAscii(trimmed);
    if (!std::regex_match(lower, emailRegex())) return std::nullopt;
    return ParsedIdentifier(IdentifierKind::email, std::move(lower));
  }
  if (auto phone = normalizePhone(trimmed)) return ParsedIdentifier(IdentifierKind::phone, std::move(*phone));
  return std::nullopt;
}

std::optional<std::string> ParsedIdentifier::validate(const std::optional<std::string>& value,
                                                      const std::string& emptyMessage) {
  const std::string trimmed = trim(value.value_or(""));
  if (trimmed.empty()) return emptyMessage;
  if (tryParse(trimmed)) return std::nullopt;
  // The same '@' test as in tryParse, so the message fits the path that failed.
  return std::string(trimmed.find('@') != std::string::npos ? kInvalidEmailMessage : kInvalidPhoneMessage);
}

}  // namespace hub
