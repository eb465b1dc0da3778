#pragma once
// A password field of the sign-in pages: a lock icon before the text and an
// eye button after it that shows or hides the password (hidden at first).

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::auth {

class PasswordField final : public engine::StatefulComponent {
 public:
  struct Props {
    engine::TextEditingController* controller = nullptr;  // owned by the page
    std::string label;
    std::string hint;
    engine::KeyboardAction action = engine::KeyboardAction::Next;
    engine::ValueChanged<std::string> onSubmitted;
    std::function<std::optional<std::string>(const std::string&)> validator;
  };
  explicit PasswordField(Props props) : props(std::move(props)) {}
  Props props;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::auth
