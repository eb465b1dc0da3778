#pragma once
// RegisterPage ("/register"): a new farmer or customer account with an
// e-mail address or phone number, then whatever step the back end asks for
// (a one-time code, an e-mail code, an immediate sign-in, or sign in later).

#include "engine/ui/ui.h"

namespace hub::auth {

class RegisterPage final : public engine::StatefulComponent {
 public:
  RegisterPage() = default;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::auth
