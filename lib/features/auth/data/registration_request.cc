/*
 * Builds the JSON object field by field; a phone of blanks trims to nothing and adds no key, so
 * the server sees it absent, not empty.
 */
#include "features/auth/data/registration_request.h"

#include "core/utils/text.h"

namespace hub::auth {

nlohmann::json registrationBody(const RegistrationForm& form) {
  nlohmann::json body = {{"full_name", form.fullName}};
  if (auto email = trim(form.email); !email.empty()) body["email"] = email;
  if (auto phone = trim(form.phone); !phone.empty()) body["phone_number"] = phone;
  body["password"] = form.password;
  body["role"] = form.role;
  if (auto code = trim(form.referralCode); !code.empty()) body["referral_code"] = code;
  return body;
}

}  // namespace hub::auth
