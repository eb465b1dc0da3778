/*
 * Sets a new password with a six-digit reset code and then leads to the login page. The address
 * comes from the page's arguments or, failing that, from a field in the form; resolveIdentifier()
 * hides the difference from the two handlers. handleResetConfirm() sends the code and password,
 * while handleResend() asks for another code. Both go through the notifier of authProvider, and
 * its isLoading governs both buttons. After a success build() swaps the form for a short notice.
 */
#include "features/auth/presentation/pages/reset_password_confirm_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/async/clock.h"
#include "features/auth/presentation/widgets/auth_messages.h"
#include "features/auth/presentation/widgets/new_password_fields.h"
#include "features/auth/presentation/widgets/sign_in_link_row.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/auth_page_shell.h"
#include "shared/widgets/email_or_phone_field.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_primary_button.h"

namespace hub::auth {
namespace {

using namespace engine;
using namespace std::chrono_literals;
using widgets::AuthFormHeader;
using widgets::AuthLogoHeader;
using widgets::AuthPageShell;

class ResetPasswordConfirmPageState final : public platform::ConsumerState<ResetPasswordConfirmPage> {
 public:
  // A phone number wins over an e-mail address when both are given, and values made of blanks
  // count as absent. The flags set here stay as they are for the life of the page.
  void initState() override {
    const std::string phone = trim(widget().phone.value_or(""));
    const std::string email = trim(widget().email.value_or(""));
    hasPreset_ = !phone.empty() || !email.empty();
    presetIsPhone_ = !phone.empty();
    presetDisplay_ = presetIsPhone_ ? phone : email;
    if (hasPreset_) identifier_.setText(presetDisplay_);
    fade_.forward();
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Watching, not just reading, rebuilds the form when isLoading changes, which is what switches
    // the two buttons.
    const AuthState auth = ref.watch(authProvider);
    Node content = resetDone_ ? successView(context) : formView(context, auth);
    return make<AuthPageShell>(
        AuthPageShell::Props{.child = content, .logoHeader = AuthLogoHeader(), .fadeAnimation = &fade_});
  }

 private:
  Node formView(BuildContext& context, const AuthState& auth) {
    // Names the place the code went to when it is known; otherwise the text also asks for the
    // address.
    const std::string subtitle = !hasPreset_      ? "Enter your email or phone, the 6-digit code, and a new password"
                                 : presetIsPhone_ ? "Enter the 6-digit code we sent by SMS to " + presetDisplay_
                                                  : "Enter the 6-digit code we sent to " + presetDisplay_;
    std::vector<Node> fields;
    fields.push_back(make<AuthFormHeader>("Set New Password", subtitle));
    // With a preset there is no field for the address, so the user cannot change where the reset
    // applies.
    if (!hasPreset_)
      fields.push_back(make<widgets::EmailOrPhoneField>(
          widgets::EmailOrPhoneField::Props{.controller = &identifier_, .action = KeyboardAction::Next}));
    // The filter and the length limit keep out letters and a seventh digit, so the validator
    // mainly catches short input: "123" gives "Code must be 6 digits".
    fields.push_back(TextField({.controller = &code_,
                                .label = "Reset code",
                                .hint = "6-digit code",
                                .prefixIcon = "pin",
                                .maxLength = 6,
                                .showCounter = false,
                                .filters = {InputFilter::digitsOnly()},
                                .keyboard = KeyboardType::Number,
                                .action = KeyboardAction::Next,
                                .validator = [](const std::string& v) -> std::optional<std::string> {
                                  const std::string c = trim(v);
                                  if (c.empty()) return "Enter the 6-digit code";
                                  if (c.size() != 6) return "Code must be 6 digits";
                                  return std::nullopt;
                                },
                                .semantics = {.label = "Reset code"}}));
    fields.push_back(newPasswordField(newPassword_, "New Password", "Please enter a new password"));
    // The done key on the last field takes the same path as the button.
    fields.push_back(
        passwordConfirmationField(confirmation_, newPassword_, "Confirm New Password", [this] { startConfirm(); }));
    fields.push_back(make<widgets::QuorvelPrimaryButton>(widgets::QuorvelPrimaryButtonProps{
        .onPressed = [this] { startConfirm(); }, .label = "Reset Password", .isLoading = auth.isLoading}));
    // An empty Action takes the handler away while a request runs, so no new code is asked for in
    // the middle of a confirm.
    fields.push_back(TextButton({.action = auth.isLoading ? Action{} : Action([this] { return handleResend(); }),
                                 .label = "Didn't get a code? Resend",
                                 .busyLabel = "Sending…"}));
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
        {
            Form({.controller = &form_,
                  .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                                  std::move(fields))}),
            signInLinkRow(context, "Remember your password? "),
        });
  }

  // Offers no button: handleResetConfirm() is already waiting and leaves the page by itself.
  Node successView(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    TextStyle title = t.textTheme.headlineSmall;
    title.fontWeight = 800;
    TextStyle muted = t.textTheme.bodyMedium;
    muted.color = t.colorScheme.onSurfaceVariant;
    return Column({.size = MainAxisSize::Min, .spacing = 16},
                  {
                      Box({.width = 72,
                           .height = 72,
                           .alignment = Alignment::center(),
                           .color = Color(0xFF2E7D32),
                           .radius = BorderRadius::all(16)},
                          Icon("check_circle", {.size = 40, .color = colors::white})),
                      Text("Password Reset!", {.style = title, .align = TextAlign::Center}),
                      Text("Your password has been reset successfully.\nRedirecting to sign in...",
                           {.style = muted, .align = TextAlign::Center}),
                      make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.compact = true}),
                  });
  }

  // The preset of the link when there is one, else what the user typed.
  std::optional<ParsedIdentifier> resolveIdentifier() const {
    // Picks the argument that initState() preferred. The result is empty when the text cannot be
    // parsed, even for a preset, so both handlers check it; they then go by the parsed kind and
    // not by presetIsPhone_.
    if (hasPreset_) return ParsedIdentifier::tryParse(presetIsPhone_ ? widget().phone : widget().email);
    return ParsedIdentifier::tryParse(identifier_.text());
  }

  void startConfirm() { detach(handleResetConfirm()); }

  // The checks run before any request: first the fields, then the matching passwords, then the
  // address.
  Task<void> handleResetConfirm() {
    if (!form_.validate()) co_return;
    if (newPassword_.text() != confirmation_.text()) {
      showAuthError(context(), "Passwords do not match. Please try again.");
      co_return;
    }
    auto identifier = resolveIdentifier();
    if (!identifier) {
      showAuthError(context(), "Enter a valid email or phone number.");
      co_return;
    }
    std::optional<std::string> email, phone;
    (identifier->kind() == IdentifierKind::email ? email : phone) = identifier->value();
    // The phone number comes last, after the password, unlike in requestPasswordReset() where it
    // follows the e-mail address directly. The code is trimmed but the password is sent as typed.
    auto pending =
        ref().notifier(authProvider).confirmPasswordReset(trim(code_.text()), email, newPassword_.text(), phone);
    const bool ok = co_await pending;
    // Leaves the form and its contents in place, so a mistyped code can be corrected without
    // entering the password again.
    if (!ok) {
      showAuthError(context(),
                    ref()
                        .read(authProvider)
                        .error.value_or("Could not reset your password. The code may be invalid or expired."));
      co_return;
    }
    // Set before the wait, so the notice is on screen for the three seconds until the page
    // changes.
    setState([&] { resetDone_ = true; });
    auto wait = Clock::current().delay(3s);
    co_await wait;
    platform::Router::of(context()).go("/login");
  }

  // Does not call form_.validate(): someone without a code has an empty code field, and the check
  // would refuse the very request meant to fill it. An address that parses is enough.
  Task<void> handleResend() {
    auto identifier = resolveIdentifier();
    if (!identifier) {
      showAuthError(context(), "Enter a valid email or phone number first.");
      co_return;
    }
    // Kept in a local because it chooses the field to fill here and the wording of the message
    // after the answer.
    const bool byPhone = identifier->kind() == IdentifierKind::phone;
    std::optional<std::string> email, phone;
    (byPhone ? phone : email) = identifier->value();
    auto pending = ref().notifier(authProvider).requestPasswordReset(email, phone);
    const auto sent = co_await pending;
    if (!sent) {
      showAuthError(context(), ref().read(authProvider).error.value_or("Could not resend the code."));
      co_return;
    }
    showAuthSuccess(context(),
                    byPhone ? "A new reset code was sent by SMS." : "A new reset code was sent to your email.");
  }

  FormController form_;
  TextEditingController identifier_, code_, newPassword_, confirmation_;
  AnimationController fade_{800ms};
  bool hasPreset_ = false, presetIsPhone_ = false;
  std::string presetDisplay_;
  // Goes from false to true once and never back, so the form does not return after a successful
  // reset.
  bool resetDone_ = false;
};

}  // namespace

std::unique_ptr<StateBase> ResetPasswordConfirmPage::createState() const {
  return std::make_unique<ResetPasswordConfirmPageState>();
}

}  // namespace hub::auth
