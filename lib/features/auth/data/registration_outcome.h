#pragma once
// What the back end answered to a registration: a code to confirm, an e-mail
// to verify, a session issued at once, or none of these (sign in next).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::auth {

struct RegistrationOutcome {
  bool requiresOtp = false;                // "requires_otp" is the JSON true
  std::optional<std::string> otpPhone;     // "phone_number" when not null
  bool requiresEmailVerification = false;  // "requires_email_verification" is the JSON true
  std::optional<std::string> email;        // "email" when not null
  bool tokenIssued = false;                // an "access_token" that is not null

  // Texts as sent: strings unchanged, anything else written as JSON.
  static RegistrationOutcome fromJson(const nlohmann::json& answer);
};

}  // namespace hub::auth
