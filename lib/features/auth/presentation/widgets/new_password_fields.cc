/*
 * Builds the two inputs for choosing a password, both on top of PasswordField. The first checks
 * presence and length, the second compares itself with the first one's controller when it is
 * validated.
 */
#include "features/auth/presentation/widgets/new_password_fields.h"

#include "features/auth/data/password_rules.h"
#include "features/auth/presentation/widgets/password_field.h"

namespace hub::auth {

using namespace engine;

Node newPasswordField(TextEditingController& password, std::string label, std::string missingText) {
  return make<PasswordField>(PasswordField::Props{
      .controller = &password,
      .label = std::move(label),
      .validator = [missingText = std::move(missingText)](const std::string& v) -> std::optional<std::string> {
        // Emptiness is tested first, so a blank field gets the caller's own text and not the
        // length message.
        if (v.empty()) return missingText;
        if (isShortPassword(v)) return "Password must be at least 6 characters";
        return std::nullopt;
      }});
}

// `password` is captured by reference, so its controller must live as long as this field.
Node passwordConfirmationField(TextEditingController& confirmation, const TextEditingController& password,
                               std::string label, std::function<void()> onSubmitted) {
  return make<PasswordField>(
      PasswordField::Props{.controller = &confirmation,
                           .label = std::move(label),
                           .action = KeyboardAction::Done,
                           .onSubmitted = [onSubmitted = std::move(onSubmitted)](const std::string&) { onSubmitted(); },
                           .validator = [&password](const std::string& v) -> std::optional<std::string> {
                             if (v.empty()) return "Please confirm your password";
                             // Compares with the password's text at the moment of validation, so a
                             // later edit of the first field counts. Nothing is trimmed: "abc123 "
                             // does not match "abc123".
                             if (v != password.text()) return "Passwords do not match";
                             return std::nullopt;
                           }});
}

}  // namespace hub::auth
