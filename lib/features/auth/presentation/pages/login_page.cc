/*
 * Shows the sign-in form, but first asks the server whether set-up is still due; until that answer
 * is in, build() shows a loading shell. With set-up due the page leaves for "/setup", otherwise
 * the form appears. The password field's done key and the button both lead to handleLogin(), which
 * validates, parses the identifier, signs in through authProvider's notifier and then goes home,
 * goes to e-mail verification, or stays with an error message. Rebuilds come from setState for the
 * page's own fields and from the watched authProvider.
 */
#include "features/auth/presentation/pages/login_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/auth/data/auth_service.h"
#include "features/auth/data/session_duration.h"
#include "features/auth/presentation/widgets/auth_messages.h"
#include "features/auth/presentation/widgets/password_field.h"
#include "platform/routing/route_location.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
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

constexpr const char* kVerificationSentInfo =
    "A verification code has been sent to your email. Enter it below to sign in.";
constexpr const char* kLoginFailed = "Login failed. Please check your credentials.";

// One of the three session lengths: filled with the primary colour while chosen.
Node sessionDurationChip(BuildContext& context, int days, bool selected, Callback onTap) {
  const auto& s = theme::themeOf(context).colorScheme;
  return Chip({.variant = ChipVariant::Choice,
               .label = std::to_string(days) + " days",
               .selected = selected,
               .onSelected = [onTap](bool) { onTap(); },
               .color = s.surfaceContainerHighest,
               .selectedColor = s.primary,
               .labelColor = selected ? colors::white : s.onSurfaceVariant});
}

class LoginPageState final : public platform::ConsumerState<LoginPage> {
 public:
  void initState() override {
    // Detached because initState cannot wait; the answer comes back through setupStatus_.
    detach(checkSetupStatus());
    fade_.forward();
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    if (setupStatus_.isLoading()) {
      return make<AuthPageShell>(AuthPageShell::Props{
          .child = make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Checking setup…"})});
    }
    // Watched, so the button's busy look follows the sign-in started from this page.
    const AuthState auth = ref.watch(authProvider);
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;

    std::vector<Node> chips;
    // The callback takes the day count by value, since the loop variable is gone when the chip is
    // pressed.
    for (int days : kSessionDayChoices)
      chips.push_back(Expanded(sessionDurationChip(context, days, days == sessionDays_,
                                                   [this, days] { setState([&] { sessionDays_ = days; }); })));
    TextStyle caption = t.textTheme.labelLarge;
    caption.color = s.onSurfaceVariant;
    Node sessionBox =
        Box({.padding = EdgeInsets::all(12),
             .color = theme::AppTheme::accentTint(context, s.primary, 0.06, 0.12),
             .border = BorderSide{.color = s.outlineVariant, .width = 1},
             .radius = BorderRadius::all(12)},
            Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8},
                   {Text("Session Duration", {.style = caption}), Row({.spacing = 8}, std::move(chips))}));

    TextStyle muted = t.textTheme.bodyMedium;
    muted.color = s.onSurfaceVariant;
    // handleLogin() validates through this same form_, so a field must sit under this Form for its
    // validator to count.
    Node form = Form(
        {.controller = &form_,
         .child = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
             {
                 make<AuthFormHeader>("Welcome Back", "Sign in to continue to Quorvel Hub"),
                 make<widgets::EmailOrPhoneField>(
                     widgets::EmailOrPhoneField::Props{.controller = &identifier_, .action = KeyboardAction::Next}),
                 make<PasswordField>(
                     PasswordField::Props{.controller = &password_,
                                          .label = "Password",
                                          .action = KeyboardAction::Done,
                                          .onSubmitted = [this](const std::string&) { startLogin(); },
                                          .validator = [](const std::string& v) -> std::optional<std::string> {
                                            // Just emptiness is refused here; the minimum length
                                            // is not applied, so an account with a shorter
                                            // password can still be submitted.
                                            if (v.empty()) return "Please enter your password";
                                            return std::nullopt;
                                          }}),
                 sessionBox,
                 Align(Alignment::centerRight(), TextButton({.onPressed = [this] { pushRoute("/reset-password"); },
                                                             .label = "Forgot password?"})),
                 make<widgets::QuorvelPrimaryButton>(widgets::QuorvelPrimaryButtonProps{
                     .onPressed = [this] { startLogin(); }, .label = "Sign In", .isLoading = auth.isLoading}),
                 Row({.spacing = 12}, {Expanded(Divider({})), Text("or", {.style = muted}), Expanded(Divider({}))}),
                 SizedBox(std::nullopt, 48,
                          OutlinedButton({.onPressed = [this] { pushRoute("/otp-verify"); },
                                          .label = "Sign in with OTP",
                                          .icon = "pin",
                                          .fullWidth = true})),
                 Row({.mainAxis = MainAxisAlignment::Center},
                     {Text("Don't have an account? ", {.style = muted}),
                      TextButton({.onPressed = [this] { pushRoute("/register"); }, .label = "Create Account"})}),
             })});
    return make<AuthPageShell>(AuthPageShell::Props{
        .child = form, .logoHeader = AuthLogoHeader("Your Farm Operating System"), .fadeAnimation = &fade_});
  }

 private:
  // A failed check counts as no set-up needed, so an unreachable server leaves the user at the
  // form rather than on the loading shell.
  Task<void> checkSetupStatus() {
    bool required = false;
    try {
      auto pending = ref().read(authServiceProvider)->setupRequired();
      required = co_await pending;
    } catch (...) {
      required = false;  // no message: the form simply shows
    }
    // The answer is stored before leaving, so the loading shell ends in either case.
    setState([&] { setupStatus_ = platform::AsyncValue<bool>::data(required); });
    if (required) platform::Router::of(context()).go("/setup");
  }

  void pushRoute(const std::string& location) { detach(platform::Router::of(context()).pushAny(location)); }

  void startLogin() { detach(handleLogin()); }

  Task<void> handleLogin() {
    if (!form_.validate()) co_return;
    // Validation has passed, but the text is parsed here for its kind and value; a text that does
    // not parse ends the attempt.
    auto identifier = ParsedIdentifier::tryParse(identifier_.text());
    if (!identifier) co_return;
    // Copied before the wait: the chips stay pressable during sign-in, and the length sent must
    // match the one put into the verification link.
    const int days = sessionDays_;
    const bool byEmail = identifier->kind() == IdentifierKind::email;
    auto& notifier = ref().notifier(authProvider);
    // The password goes exactly as typed: blanks may be part of it.
    auto pending = byEmail ? notifier.loginWithEmail(identifier->value(), password_.text(), days)
                           : notifier.loginWithPhone(identifier->value(), password_.text(), days);
    // False means the login did not succeed; the reason is then taken from the provider's state,
    // not from this result.
    const bool ok = co_await pending;
    auto& router = platform::Router::of(context());
    if (ok) {
      router.go("/home");
      co_return;
    }
    // Read afresh after the wait, because the state watched in build() may predate the outcome. A
    // plain read is enough, as nothing is rebuilt from here.
    const AuthState auth = ref().read(authProvider);
    // A phone login does not go to the e-mail page. A pending address that is missing or empty
    // falls through to the error, as the link would have no address to verify.
    if (byEmail && auth.requiresEmailVerification && auth.pendingVerificationEmail &&
        !auth.pendingVerificationEmail->empty()) {
      // The address is encoded because a "+" or "&" in it would change how the query is read. With
      // 60 days chosen the link ends in "&days=60".
      router.go("/verify-email?email=" + platform::percentEncode(*auth.pendingVerificationEmail) +
                "&days=" + std::to_string(days));
      showAuthInfo(context(), kVerificationSentInfo);
      co_return;
    }
    // The provider's own message wins; the general text stands in when there is none.
    showAuthError(context(), auth.error.value_or(kLoginFailed));
  }

  // The controllers are handed to the widgets by address, so they live in the state, which
  // outlasts single builds.
  FormController form_;
  TextEditingController identifier_, password_;
  AnimationController fade_{800ms};
  int sessionDays_ = kDefaultSessionDays;
  // Whether the back end still needs its first administrator; the form waits for the answer.
  platform::AsyncValue<bool> setupStatus_ = platform::AsyncValue<bool>::loading();
};

}  // namespace

std::unique_ptr<StateBase> LoginPage::createState() const { return std::make_unique<LoginPageState>(); }

}  // namespace hub::auth
