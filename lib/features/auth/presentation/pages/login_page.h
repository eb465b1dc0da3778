#pragma once
// LoginPage ("/login"): sign-in with an e-mail address or phone number and a
// password for 30, 60 or 90 days. It first asks whether the back end still
// needs its first administrator and goes to "/setup" if so.

#include "engine/ui/ui.h"

namespace hub::auth {

class LoginPage final : public engine::StatefulComponent {
 public:
  LoginPage() = default;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::auth
