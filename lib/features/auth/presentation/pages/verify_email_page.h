#pragma once
// VerifyEmailPage ("/verify-email"): the six-digit code that verifies an
// e-mail address and signs its account in for the given number of days.

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::auth {

class VerifyEmailPage final : public engine::StatefulComponent {
 public:
  // `sessionDays`: the length the sign-in page chose; 30 when absent, and
  // only ever one of the lengths the sign-in page offers.
  VerifyEmailPage(std::optional<std::string> email, std::optional<std::int64_t> sessionDays)
      : email(std::move(email)), sessionDays(sessionDays) {}
  std::optional<std::string> email;
  std::optional<std::int64_t> sessionDays;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::auth
