#pragma once
// ResetPasswordConfirmPage ("/reset-password/confirm"): the reset code and the
// new password; on success it returns the user to sign in. Opened without an
// identifier it asks for one.

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::auth {

class ResetPasswordConfirmPage final : public engine::StatefulComponent {
 public:
  ResetPasswordConfirmPage(std::optional<std::string> email, std::optional<std::string> phone)
      : email(std::move(email)), phone(std::move(phone)) {}
  std::optional<std::string> email, phone;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::auth
