#pragma once
// EmailOrPhoneField: the one identifier field of the sign-in pages. It shows
// which kind of identifier the text looks like (keypad, icon, supporting
// text) and validates it, but never rewrites what the user typed.

#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "shared/utils/email_or_phone.h"

namespace hub::widgets {

inline constexpr const char* kEmailOrPhoneLabel = "Email or phone";
inline constexpr const char* kEmailOrPhoneHint = "you@example.com or +265…";

// What the text looks like while typing: "@" means e-mail, a digit or "+"
// means phone, anything else is undecided.
std::optional<IdentifierKind> detectIdentifierKind(const std::string& text);

class EmailOrPhoneField final : public engine::StatefulComponent {
 public:
  struct Props {
    engine::TextEditingController* controller = nullptr;  // owned by the page
    std::string label = kEmailOrPhoneLabel;
    std::string hint = kEmailOrPhoneHint;
    engine::KeyboardAction action = engine::KeyboardAction::Next;
    engine::ValueChanged<std::string> onSubmitted;
    bool autofocus = false;
    bool enabled = true;
  };
  explicit EmailOrPhoneField(Props props) : props(std::move(props)) {}
  Props props;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::widgets
