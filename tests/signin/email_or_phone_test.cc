#include "shared/utils/email_or_phone.h"

#include <gtest/gtest.h>

namespace hub {
namespace {

struct Case {
  const char* typed;
  std::optional<IdentifierKind> kind;  // nothing: refused
  const char* value;                   // the normalised identifier, or the validator's error
};

constexpr auto email = IdentifierKind::email;
constexpr auto phone = IdentifierKind::phone;

// Every row: what tryParse gives and what the field's validator says.
const Case kCases[] = {
    {"", std::nullopt, kEnterEmailOrPhoneMessage},
    {"   ", std::nullopt, kEnterEmailOrPhoneMessage},
    // National numbers with a leading 0, however they are spaced.
    {"0991234567", phone, "+265991234567"},
    {"0991 234 567", phone, "+265991234567"},
    {" 099-123-4567 ", phone, "+265991234567"},
    {"(0991) 234 567", phone, "+265991234567"},
    {"012345678", phone, "+26512345678"},  // 0 and 8 digits
    // The same number with its country code.
    {"+265 991 234 567", phone, "+265991234567"},
    {"+265991234567", phone, "+265991234567"},
    {"265991234567", phone, "+265991234567"},
    // Too short without a plus, or without the leading 0.
    {"991234567", std::nullopt, kInvalidPhoneMessage},
    {"99123456", std::nullopt, kInvalidPhoneMessage},
    {"09912345", std::nullopt, kInvalidPhoneMessage},  // 0 and 7 digits
    // A leading 0 with 10 to 14 more digits would become "+0…", which no
    // country code starts with.
    {"09912345678", std::nullopt, kInvalidPhoneMessage},
    {"012345678901234", std::nullopt, kInvalidPhoneMessage},
    {"+0991234567", std::nullopt, kInvalidPhoneMessage},
    // "+" and 8 to 15 digits as written; 16 digits never.
    {"+1 2345 678", phone, "+12345678"},
    {"+123456789012345", phone, "+123456789012345"},
    {"+1234567890123456", std::nullopt, kInvalidPhoneMessage},
    {"1234567890123456", std::nullopt, kInvalidPhoneMessage},
    {"4412345678", phone, "+4412345678"},
    // Letters without "@" are a phone attempt.
    {"farmer", std::nullopt, kInvalidPhoneMessage},
    // Addresses.
    {"Ama.Banda@Example.COM", email, "ama.banda@example.com"},
    {"  ama+farm@mail.example.mw ", email, "ama+farm@mail.example.mw"},
    {"ama@localhost", std::nullopt, kInvalidEmailMessage},
    {"o'neil@example.com", std::nullopt, kInvalidEmailMessage},
    {"ama@-example.com", std::nullopt, kInvalidEmailMessage},
    {"0991234567@example.com", email, "0991234567@example.com"},  // "@" is never tried as a phone
    {"@", std::nullopt, kInvalidEmailMessage},
};

TEST(ParsedIdentifier, ParsesAndValidatesEveryKindOfTypedIdentifier) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    auto parsed = ParsedIdentifier::tryParse(std::string(c.typed));
    auto error = ParsedIdentifier::validate(std::string(c.typed));
    if (c.kind) {
      ASSERT_TRUE(parsed);
      EXPECT_EQ(parsed->kind(), *c.kind);
      EXPECT_EQ(parsed->value(), c.value);
      EXPECT_EQ(error, std::nullopt);
    } else {
      EXPECT_EQ(parsed, std::nullopt);
      EXPECT_EQ(error, std::string(c.value));
    }
  }
}

TEST(ParsedIdentifier, MissingTextAndCustomEmptyMessage) {
  EXPECT_EQ(ParsedIdentifier::tryParse(std::nullopt), std::nullopt);
  EXPECT_EQ(ParsedIdentifier::validate(std::nullopt, "Enter it"), "Enter it");
  EXPECT_EQ(toString(IdentifierKind::phone), "IdentifierKind.phone");
}

}  // namespace
}  // namespace hub
