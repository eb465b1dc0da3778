/*
 * Creates the first super admin, after asking the auth service whether setup is still required.
 * initState() starts checkSetupStatus(), which takes `status_` from loading to data or error, and
 * build() turns that value into one of four screens: spinner, error with Retry, already completed,
 * or the form. Submitting the form runs submit(), which has the auth notifier complete the setup
 * and goes to /home on success. `status_` covers the check alone; the progress and error of a
 * submission live in authProvider.
 */
#include "features/auth/presentation/pages/setup_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/auth/data/auth_service.h"
#include "features/auth/data/password_rules.h"
#include "features/auth/presentation/widgets/auth_messages.h"
#include "features/auth/presentation/widgets/password_field.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/auth_page_shell.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_primary_button.h"

namespace hub::auth {
namespace {

using namespace engine;
using namespace std::chrono_literals;
using widgets::AuthFormHeader;
using widgets::AuthLogoHeader;
using widgets::AuthPageShell;

// Shared by the name and e-mail fields. The text is trimmed first, so an entry made of spaces
// counts as missing; an empty optional means the field is valid.
std::optional<std::string> required(const std::string& v) {
  if (trim(v).empty()) return "Required";
  return std::nullopt;
}

class SetupPageState final : public platform::ConsumerState<SetupPage> {
 public:
  void initState() override { startCheck(); }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const AuthState auth = ref.watch(authProvider);
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    TextStyle title = t.textTheme.titleLarge;
    title.fontWeight = 700;
    TextStyle muted = t.textTheme.bodyMedium;
    muted.color = s.onSurfaceVariant;

    // The order of the three early returns matters: loading and error are ruled out first, so
    // after them a missing value can simply be read as `false`.
    if (status_.isLoading()) {
      return shell(make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Checking setup status…"}));
    }
    if (status_.hasError()) {
      TextStyle small = t.textTheme.bodySmall;
      small.color = s.onSurfaceVariant;
      return shell(Column({.size = MainAxisSize::Min, .spacing = 12},
                          {
                              Icon("error_outline", {.size = 48, .color = s.error}),
                              Text("Could not check setup status", {.style = title, .align = TextAlign::Center}),
                              Text(formatApiError(status_.error()), {.style = small, .align = TextAlign::Center}),
                              FilledButton({.onPressed = [this] { startCheck(); }, .label = "Retry"}),
                          }));
    }
    // True means setup is still required. False, or no value at all, ends here, so the form is
    // reached only after an explicit yes from the service.
    if (!status_.value().value_or(false)) {
      return shell(Column({.size = MainAxisSize::Min, .spacing = 12},
                          {
                              Icon("check_circle_outline", {.size = 64, .color = s.primary}),
                              Text("Setup already completed", {.style = title, .align = TextAlign::Center}),
                              Text("A super admin account already exists. Sign in to continue.",
                                   {.style = muted, .align = TextAlign::Center}),
                              FilledButton({.onPressed = [this] { platform::Router::of(this->context()).go("/login"); },
                                            .label = "Go to login"}),
                          }),
                   AuthLogoHeader());
    }
    Node form = Form(
        {.controller = &form_,
         .child = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
             {
                 make<AuthFormHeader>("Create Super Admin",
                                      "This system has no users yet. Create the first account to manage the platform."),
                 TextField({.controller = &fullName_,
                            .label = "Full name",
                            .hint = "Your full name",
                            .keyboard = KeyboardType::Name,
                            .action = KeyboardAction::Next,
                            .capitalization = TextCapitalization::Words,
                            .validator = required,
                            .semantics = {.label = "Full name"}}),
                 TextField({.controller = &email_,
                            .label = "Email",
                            .hint = "admin@example.com",
                            .keyboard = KeyboardType::Email,
                            .action = KeyboardAction::Next,
                            .validator = [](const std::string& v) -> std::optional<std::string> {
                              if (auto missing = required(v)) return missing;
                              // A light check that asks for an '@' and nothing more: "a@b" passes,
                              // "admin" does not.
                              if (v.find('@') == std::string::npos) return "Enter a valid email";
                              return std::nullopt;
                            },
                            .autocorrect = false,
                            .semantics = {.label = "Email"}}),
                 make<PasswordField>(
                     PasswordField::Props{.controller = &password_,
                                          .label = "Password",
                                          .hint = "At least 6 characters",
                                          .action = KeyboardAction::Done,
                                          .onSubmitted = [this](const std::string&) { startSubmit(); },
                                          .validator = [](const std::string& v) -> std::optional<std::string> {
                                            // Tested on the text as typed, without trimming, which
                                            // matches submit() passing the password on unchanged.
                                            if (isShortPassword(v)) return "At least 6 characters";
                                            return std::nullopt;
                                          }}),
                 make<widgets::QuorvelPrimaryButton>(
                     widgets::QuorvelPrimaryButtonProps{.onPressed = [this] { startSubmit(); },
                                                        .label = "Create super admin account",
                                                        .isLoading = auth.isLoading}),
                 TextButton({.onPressed = [this] { platform::Router::of(this->context()).go("/login"); },
                             .label = "Back to login"}),
             })});
    // The form is the one screen here that gets `fade_`; the others go through shell() and are
    // built without it.
    return make<AuthPageShell>(AuthPageShell::Props{
        .child = form, .logoHeader = AuthLogoHeader("First-time platform setup"), .fadeAnimation = &fade_});
  }

 private:
  // Frame of the spinner, error and completed screens. When no header is given, the optional stays
  // empty and the page shell receives none.
  Node shell(Node child, std::optional<AuthLogoHeader> header = std::nullopt) {
    return make<AuthPageShell>(AuthPageShell::Props{.child = std::move(child), .logoHeader = std::move(header)});
  }

  void startCheck() { detach(checkSetupStatus()); }

  // Runs at the start and again on Retry, where the first setState() replaces the error screen
  // with the spinner. An exception from the service call becomes an error value, so build() can
  // show the reason.
  Task<void> checkSetupStatus() {
    setState([&] { status_ = platform::AsyncValue<bool>::loading(); });
    // The outcome is gathered in a local first, so `status_` changes in one place, the setState()
    // after the try block, whichever branch was taken.
    auto status = platform::AsyncValue<bool>::loading();
    try {
      auto pending = ref().read(authServiceProvider)->setupRequired();
      status = platform::AsyncValue<bool>::data(co_await pending);
    } catch (...) {
      // The exception is kept as a pointer so that it outlives this handler; build() later has
      // formatApiError() make the message from it.
      status = platform::AsyncValue<bool>::error(std::current_exception());
    }
    setState([&] { status_ = status; });
    // The fade starts here and not in initState() because the form first appears now; started
    // earlier, its 800 ms could run out behind the spinner.
    if (status_.value().value_or(false)) fade_.forward(0.0);
  }

  void startSubmit() { detach(submit()); }

  Task<void> submit() {
    if (!form_.validate()) co_return;
    auto pending =
        ref().notifier(authProvider).completeSetup(trim(email_.text()), trim(fullName_.text()), password_.text());
    const bool ok = co_await pending;
    if (ok) {
      platform::Router::of(context()).go("/home");
      co_return;
    }
    // No navigation happens on failure and the text controllers are not cleared, so the user can
    // correct the entries and submit again. The notifier's own error text is preferred, with a
    // fixed one for when it has none.
    showAuthError(context(), ref().read(authProvider).error.value_or("Setup failed"));
  }

  FormController form_;
  TextEditingController fullName_, email_, password_;
  AnimationController fade_{800ms};
  // Whether the back end still waits for its first administrator.
  platform::AsyncValue<bool> status_ = platform::AsyncValue<bool>::loading();
};

}  // namespace

std::unique_ptr<StateBase> SetupPage::createState() const { return std::make_unique<SetupPageState>(); }

}  // namespace hub::auth
