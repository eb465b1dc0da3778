#pragma once
// ResetPasswordPage ("/reset-password"): asks for the e-mail address or phone
// number and has a six-digit reset code sent to it.

#include "engine/ui/ui.h"

namespace hub::auth {

class ResetPasswordPage final : public engine::StatefulComponent {
 public:
  ResetPasswordPage() = default;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::auth
