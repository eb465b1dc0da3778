/*
 * Takes an e-mail address or phone number, asks the auth notifier for a reset code and, once that
 * succeeds, pushes the confirm page with the same identifier in its query. The button and the
 * keyboard's Done key both end in start(), which launches handleResetRequest() as a detached task.
 * That task validates the form, parses the text, awaits the request and then either shows an error
 * or navigates. The notifier's state supplies the button's loading flag and the error text.
 */
#include "features/auth/presentation/pages/reset_password_page.h"

#include "core/session/auth_provider.h"
#include "features/auth/presentation/widgets/auth_messages.h"
#include "features/auth/presentation/widgets/sign_in_link_row.h"
#include "platform/routing/route_location.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/auth_page_shell.h"
#include "shared/widgets/email_or_phone_field.h"
#include "shared/widgets/quorvel_primary_button.h"

namespace hub::auth {
namespace {

using namespace engine;
using namespace std::chrono_literals;
using widgets::AuthFormHeader;
using widgets::AuthLogoHeader;
using widgets::AuthPageShell;

class ResetPasswordPageState final : public platform::ConsumerState<ResetPasswordPage> {
 public:
  void initState() override { fade_.forward(); }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Watched rather than read, so a change in the sign-in state rebuilds the page and the button
    // follows its loading flag.
    const AuthState auth = ref.watch(authProvider);
    Node content =
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
               {
                   Form({.controller = &form_,
                         .child = Column(
                             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                             {
                                 make<AuthFormHeader>("Reset Password",
                                                      "Enter your email or phone and we'll send a 6-digit reset code"),
                                 make<widgets::EmailOrPhoneField>(widgets::EmailOrPhoneField::Props{
                                     .controller = &identifier_,
                                     .action = KeyboardAction::Done,
                                     .onSubmitted = [this](const std::string&) { start(); }}),
                                 make<widgets::QuorvelPrimaryButton>(
                                     widgets::QuorvelPrimaryButtonProps{.onPressed = [this] { start(); },
                                                                        .label = "Send Reset Code",
                                                                        .isLoading = auth.isLoading}),
                             })}),
                   signInLinkRow(context, "Remember your password? "),
               });
    return make<AuthPageShell>(
        AuthPageShell::Props{.child = content, .logoHeader = AuthLogoHeader(), .fadeAnimation = &fade_});
  }

 private:
  void start() { detach(handleResetRequest()); }

  Task<void> handleResetRequest() {
    if (!form_.validate()) co_return;
    // Parsing settles whether the text is an e-mail address or a phone number. If it yields no
    // identifier, the attempt ends here without a message.
    auto identifier = ParsedIdentifier::tryParse(identifier_.text());
    if (!identifier) co_return;
    const bool byEmail = identifier->kind() == IdentifierKind::email;
    // One of the two is filled and the other stays empty: an e-mail address sets `email` and
    // leaves `phone` without a value, a phone number the reverse.
    std::optional<std::string> email, phone;
    (byEmail ? email : phone) = identifier->value();
    auto pending = ref().notifier(authProvider).requestPasswordReset(email, phone);
    const auto sent = co_await pending;
    if (!sent) {
      showAuthError(context(),
                    ref().read(authProvider).error.value_or("Could not send reset code. Please try again later."));
      co_return;
    }
    // Built in steps: GCC 12 misreads the one-expression concatenation as out of bounds.
    std::string location = byEmail ? "/reset-password/confirm?email=" : "/reset-password/confirm?phone=";
    // The identifier becomes part of a query string, so characters such as '&', '#' or '+' have to
    // be escaped; a raw '&' would end the value early.
    location += platform::percentEncode(identifier->value());
    // The push is detached, so this task ends here instead of waiting on the confirm page.
    detach(platform::Router::of(context()).pushAny(location));
  }

  FormController form_;
  TextEditingController identifier_;
  AnimationController fade_{800ms};
};

}  // namespace

std::unique_ptr<StateBase> ResetPasswordPage::createState() const { return std::make_unique<ResetPasswordPageState>(); }

}  // namespace hub::auth
