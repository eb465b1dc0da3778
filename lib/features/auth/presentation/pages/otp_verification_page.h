#pragma once
// OTPVerificationPage ("/otp-verify"): passwordless sign-in with a six-digit
// code sent to an e-mail address or by SMS. Without an identifier it first
// asks where to send the code; with one it goes straight to the code (and
// sends none when the caller says one was sent already).

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::auth {

class OTPVerificationPage final : public engine::StatefulComponent {
 public:
  OTPVerificationPage(std::optional<std::string> email, std::optional<std::string> phone, bool codeAlreadySent)
      : email(std::move(email)), phone(std::move(phone)), codeAlreadySent(codeAlreadySent) {}
  std::optional<std::string> email, phone;
  bool codeAlreadySent;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::auth
