/*
 * Wraps a text field whose content can be hidden or shown. The page supplies the controller,
 * validator and submit callback through the props, while the state object adds just the visibility
 * flag.
 */
#include "features/auth/presentation/widgets/password_field.h"

namespace hub::auth {
namespace {

using namespace engine;

class PasswordFieldState final : public State<PasswordField> {
 public:
  Node build(BuildContext&) override {
    const auto& p = widget().props;
    // Autocorrect stays off even while the text is visible, so a password is not altered as it is
    // typed.
    return TextField({
        .controller = p.controller,
        .label = p.label,
        .hint = p.hint,
        .prefixIcon = "lock_outline",
        .suffix = IconButton({.onPressed = [this] { setState([&] { shown_ = !shown_; }); },
                              .icon = shown_ ? "visibility" : "visibility_off",
                              .tooltip = shown_ ? "Hide password" : "Show password"}),
        .obscure = !shown_,
        .action = p.action,
        .onSubmitted = p.onSubmitted,
        .validator = p.validator,
        .autocorrect = false,
        .semantics = {.label = p.label},
    });
  }

 private:
  // Kept in the state and not in the props, since it changes with the eye button and the page
  // takes no part in it.
  bool shown_ = false;
};

}  // namespace

std::unique_ptr<StateBase> PasswordField::createState() const { return std::make_unique<PasswordFieldState>(); }

}  // namespace hub::auth
