#pragma once
// The new password and its confirmation of the pages that set a password
// (registration, reset): the same length rule and match check on both.

#include <functional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::auth {

// The password to set: `missingText` when empty, then at least six characters.
engine::Node newPasswordField(engine::TextEditingController& password, std::string label, std::string missingText);

// Its confirmation: required, then the same as `password`; Done submits.
engine::Node passwordConfirmationField(engine::TextEditingController& confirmation,
                                       const engine::TextEditingController& password, std::string label,
                                       std::function<void()> onSubmitted);

}  // namespace hub::auth
