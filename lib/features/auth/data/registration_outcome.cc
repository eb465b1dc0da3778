/*
 * Reads a registration answer into plain fields through two lenient lookups, so a missing or oddly
 * typed key gives a default or a text instead of an exception.
 */
#include "features/auth/data/registration_outcome.h"

namespace hub::auth {

namespace {

bool isTrue(const nlohmann::json& answer, const char* key) {
  auto it = answer.find(key);
  return it != answer.end() && it->is_boolean() && it->get<bool>();
}

std::optional<std::string> textOf(const nlohmann::json& answer, const char* key) {
  auto it = answer.find(key);
  if (it == answer.end() || it->is_null()) return std::nullopt;
  // The number 712 becomes the text "712".
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

RegistrationOutcome RegistrationOutcome::fromJson(const nlohmann::json& answer) {
  if (!answer.is_object()) return {};
  // For the token just its presence is kept; the text itself is dropped.
  return {.requiresOtp = isTrue(answer, "requires_otp"),
          .otpPhone = textOf(answer, "phone_number"),
          .requiresEmailVerification = isTrue(answer, "requires_email_verification"),
          .email = textOf(answer, "email"),
          .tokenIssued = textOf(answer, "access_token").has_value()};
}

}  // namespace hub::auth
