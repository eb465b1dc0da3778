#pragma once
// ParsedIdentifier: decides whether a typed sign-in identifier is an e-mail
// address or a phone number, and normalises it (e-mail lower-cased, phone as
// "+" and 8 to 15 digits, Malawian national numbers given the "+265" code).

#include <optional>
#include <string>

namespace hub {

enum class IdentifierKind { email, phone };

// "IdentifierKind.email" / "IdentifierKind.phone".
std::string toString(IdentifierKind kind);

inline constexpr const char* kEnterEmailOrPhoneMessage = "Enter your email or phone number";
inline constexpr const char* kInvalidEmailMessage = "Enter a valid email address";
inline constexpr const char* kInvalidPhoneMessage = "Enter a valid phone number (include country code, e.g. +265…)";

class ParsedIdentifier {
 public:
  IdentifierKind kind() const { return kind_; }
  const std::string& value() const { return value_; }

  static std::optional<ParsedIdentifier> tryParse(const std::optional<std::string>& text);
  static std::optional<std::string> normalizePhone(const std::string& text);
  // The form validator: an error text, or nothing when the text parses.
  static std::optional<std::string> validate(const std::optional<std::string>& value,
                                             const std::string& emptyMessage = kEnterEmailOrPhoneMessage);

  bool operator==(const ParsedIdentifier&) const = default;

 private:
  ParsedIdentifier(IdentifierKind kind, std::string value) : kind_(kind), value_(std::move(value)) {}
  IdentifierKind kind_;
  std::string value_;
};

}  // namespace hub
