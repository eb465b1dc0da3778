#pragma once
// The body of POST "/auth/register" as the registration form fills it.

#include <string>

#include <nlohmann/json.hpp>

namespace hub::auth {

struct RegistrationForm {
  std::string fullName, email, phone, password, role = "farmer", referralCode;
};

// Name and password exactly as typed; e-mail, phone and referral code
// trimmed and left out when empty. The phone is sent as typed, not normalised.
nlohmann::json registrationBody(const RegistrationForm& form);

}  // namespace hub::auth
