/*
 * Guesses from the typed text whether it is an e-mail address or a phone number, and draws a text
 * field whose keypad, icon and helper follow the guess. The state listens to the page's
 * controller: a text change runs syncKind, which updates kind_, and build reads only kind_. The
 * listener has to move whenever the controller is swapped and go when the state is disposed.
 */
#include "shared/widgets/email_or_phone_field.h"

#include "core/utils/text.h"

namespace hub::widgets {

using namespace engine;

std::optional<IdentifierKind> detectIdentifierKind(const std::string& text) {
  const std::string t = trim(text);
  // The "@" test comes first, so "a1@" is e-mail although it holds a digit.
  if (t.find('@') != std::string::npos) return IdentifierKind::email;
  for (char c : t)
    if ((c >= '0' && c <= '9') || c == '+') return IdentifierKind::phone;
  return std::nullopt;
}

namespace {

class EmailOrPhoneFieldState final : public State<EmailOrPhoneField> {
 public:
  void initState() override { listen(widget().props.controller); }
  void didUpdate(const EmailOrPhoneField& old) override {
    if (old.props.controller == widget().props.controller) return;
    // listener_ is an id issued by the old controller, so it is removed there before listen()
    // overwrites it.
    if (old.props.controller) old.props.controller->removeListener(listener_);
    listen(widget().props.controller);
  }
  void dispose() override {
    // The callback captures this, so leaving it registered would let the page's controller call a
    // destroyed state.
    if (widget().props.controller) widget().props.controller->removeListener(listener_);
  }

  Node build(BuildContext&) override {
    const auto& p = widget().props;
    KeyboardType keyboard = KeyboardType::Text;
    std::string icon = "person_outline";
    std::string helper = "Email address or phone with country code";
    if (kind_ == IdentifierKind::phone) {
      keyboard = KeyboardType::Phone;
      icon = "phone";
      helper = "Include country code (e.g. +265…)";
    } else if (kind_ == IdentifierKind::email) {
      keyboard = KeyboardType::Email;
      icon = "mail_outline";
      helper.clear();
    }
    return TextField({
        .controller = p.controller,
        .label = p.label,
        .hint = p.hint,
        .helper = helper,
        .prefixIcon = icon,
        .keyboard = keyboard,
        .action = p.action,
        .onSubmitted = p.onSubmitted,
        .validator = [](const std::string& text) { return ParsedIdentifier::validate(text); },
        .autofocus = p.autofocus,
        .enabled = p.enabled,
        .autocorrect = false,
        .semantics = {.label = p.label},
    });
  }

 private:
  void listen(TextEditingController* controller) {
    // Reset first, so that a null controller doesn't leave the previous controller's id behind.
    listener_ = 0;
    if (controller) listener_ = controller->addListener([this] { syncKind(); });
    // Called from initState and didUpdate, where a build follows anyway.
    kind_ = detectIdentifierKind(controller ? controller->text() : std::string());
  }
  void syncKind() {
    const auto* c = widget().props.controller;
    auto next = detectIdentifierKind(c ? c->text() : std::string());
    // Rebuilds only when the kind changes: typing "+265" rebuilds at "+" and not for the three
    // digits after it.
    if (next != kind_) setState([&] { kind_ = next; });
  }

  std::optional<IdentifierKind> kind_;
  ChangeNotifier::ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> EmailOrPhoneField::createState() const { return std::make_unique<EmailOrPhoneFieldState>(); }

}  // namespace hub::widgets
