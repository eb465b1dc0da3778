/*
 * Collects the details of a new account, sends them as one RegistrationForm and moves on according
 * to the back end's answer. The validators set up in build() run when handleRegister() calls
 * form_.validate(), and nothing is sent until they pass. The answer leads to a phone code, an
 * e-mail code, an immediate sign-in or the login page. An exception from the registration or the
 * steps after it ends up as one error message, with the typed values left in their fields.
 */
#include "features/auth/presentation/pages/register_page.h"

#include "core/session/auth_provider.h"
#include "core/session/friendly_auth_error.h"
#include "core/utils/text.h"
#include "engine/ui/component_tree.h"
#include "features/auth/data/auth_service.h"
#include "features/auth/data/registration_request.h"
#include "features/auth/data/simple_email_pattern.h"
#include "features/auth/presentation/widgets/auth_choice_switch.h"
#include "features/auth/presentation/widgets/auth_messages.h"
#include "features/auth/presentation/widgets/new_password_fields.h"
#include "features/auth/presentation/widgets/sign_in_link_row.h"
#include "platform/routing/route_location.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/auth_page_shell.h"
#include "shared/widgets/quorvel_primary_button.h"

namespace hub::auth {
namespace {

using namespace engine;
using namespace std::chrono_literals;
using widgets::AuthFormHeader;
using widgets::AuthLogoHeader;
using widgets::AuthPageShell;

// Shared by the e-mail and phone validators, so both fields show the same message when both are
// empty.
constexpr const char* kEmailOrPhoneRequired = "Enter email or phone number";
// The registration's busy key: the button and the keyboard's done key send
// one registration between them.
constexpr const char* kRegisterKey = "auth/register";

class RegisterPageState final : public platform::ConsumerState<RegisterPage> {
 public:
  void initState() override { fade_.forward(); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Ignores its argument and reads both controllers, since the rule spans two fields: with a
    // phone number and no e-mail address, both fields pass. Blanks alone count as empty.
    auto eitherRequired = [this](const std::string&) -> std::optional<std::string> {
      if (trim(email_.text()).empty() && trim(phone_.text()).empty()) return std::string(kEmailOrPhoneRequired);
      return std::nullopt;
    };
    Node form = Form(
        {.controller = &form_,
         .child = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
             {
                 make<AuthFormHeader>("Create Account", "Set up your Quorvel Hub account"),
                 authChoiceSwitch(context, {{"Farmer", "agriculture"}, {"Customer / Buyer", "shopping_bag"}},
                                  role_ == "farmer" ? 0 : 1,
                                  [this](int i) { setState([&] { role_ = i == 0 ? "farmer" : "customer"; }); }),
                 TextField({.controller = &referral_,
                            .label = "Referral code (optional)",
                            .prefixIcon = "card_giftcard",
                            .capitalization = TextCapitalization::Characters,
                            .semantics = {.label = "Referral code (optional)"}}),
                 TextField({.controller = &fullName_,
                            .label = "Full Name",
                            .hint = "Chikondi Banda",
                            .prefixIcon = "person_outline",
                            .keyboard = KeyboardType::Name,
                            .action = KeyboardAction::Next,
                            .validator = [](const std::string& v) -> std::optional<std::string> {
                              if (v.empty()) return "Please enter your name";
                              return std::nullopt;
                            },
                            .semantics = {.label = "Full Name"}}),
                 TextField({.controller = &email_,
                            .label = "Email",
                            .hint = "you@example.com",
                            .helper = "Email or phone required",
                            .prefixIcon = "mail_outline",
                            .keyboard = KeyboardType::Email,
                            .action = KeyboardAction::Next,
                            .validator = [this, eitherRequired](const std::string& v) -> std::optional<std::string> {
                              // The rule for the pair comes first. After it, an empty address
                              // means a phone number was given, so the pattern is tried on a
                              // non-empty address alone.
                              if (auto missing = eitherRequired(v)) return missing;
                              const std::string email = trim(v);
                              if (!email.empty() && !isSimpleEmail(email)) return "Please enter a valid email";
                              return std::nullopt;
                            },
                            .autocorrect = false,
                            .semantics = {.label = "Email"}}),
                 TextField({.controller = &phone_,
                            .label = "Phone Number",
                            .hint = "+265 9XX XXX XXX",
                            .helper = "Email or phone required",
                            .prefixIcon = "phone",
                            .keyboard = KeyboardType::Phone,
                            .action = KeyboardAction::Next,
                            .validator = eitherRequired,
                            .semantics = {.label = "Phone Number"}}),
                 newPasswordField(password_, "Password", "Please enter a password"),
                 passwordConfirmationField(confirmation_, password_, "Confirm Password",
                                           [this] { registerFromDoneKey(); }),
                 make<widgets::QuorvelPrimaryButton>(
                     widgets::QuorvelPrimaryButtonProps{.label = "Create Account",
                                                        .action = [this] { return handleRegister(); },
                                                        .actionKey = kRegisterKey}),
                 signInLinkRow(context, "Already have an account? "),
             })});
    return make<AuthPageShell>(AuthPageShell::Props{
        .child = form, .logoHeader = AuthLogoHeader("Your Farm Operating System"), .fadeAnimation = &fade_});
  }

 private:
  // As a press of "Create Account": refused while a registration runs.
  void registerFromDoneKey() {
    context().tree().startKeyedAction(kRegisterKey, [this] { return handleRegister(); });
  }

  // Works from local copies of the address, number and password. The fields can still change while
  // the request runs, and the sign-in that may follow has to use the values the account was
  // registered with.
  Task<void> handleRegister() {
    if (!form_.validate()) co_return;
    const std::string email = trim(email_.text());
    const std::string phone = trim(phone_.text());
    // Tests the same trimmed strings that are sent below, so a request never leaves with neither
    // of them.
    if (email.empty() && phone.empty()) {
      showAuthError(context(), "Please enter an email address or phone number.");
      co_return;
    }
    // Compared as typed: a leading or trailing space is part of the password and is sent with it.
    if (password_.text() != confirmation_.text()) {
      showAuthError(context(), "Passwords do not match. Please try again.");
      co_return;
    }
    const std::string password = password_.text();
    // The strings are copied in, not moved, because email, phone and password are needed again
    // after the answer.
    RegistrationForm form{.fullName = fullName_.text(),
                          .email = email,
                          .phone = phone,
                          .password = password,
                          .role = role_,
                          .referralCode = referral_.text()};
    try {
      auto pending = ref().read(authServiceProvider)->registerAccount(std::move(form));
      const RegistrationOutcome answer = co_await pending;
      // The first matching branch wins. An answer that asks for a phone code and also reports a
      // token goes to the code page, and no sign-in is tried here.
      if (answer.requiresOtp) {
        // Prefers the number the back end names and falls back to the one typed.
        const std::string to = answer.otpPhone.value_or(phone);
        showAuthSuccess(context(), "A verification code has been sent to your phone.");
        // Encoding matters because a bare "+" in a query is commonly read as a space: "+265 9" has
        // to travel as "%2B265%209". The "sent=1" part goes along because the code has already
        // been sent.
        detach(platform::Router::of(context()).pushAny("/otp-verify?phone=" + platform::percentEncode(to) + "&sent=1"));
      } else if (answer.requiresEmailVerification && answer.email) {
        // This branch needs the address as well as the flag, since the address goes into the
        // route. With the flag alone the answer falls through to the two branches below.
        showAuthSuccess(context(), "Verification code sent to your email. Enter it to continue.");
        platform::Router::of(context()).go("/verify-email?email=" + platform::percentEncode(*answer.email));
      } else if (answer.tokenIssued) {
        // The registration's own token is not kept: the session comes from
        // this sign-in alone.
        auto& notifier = ref().notifier(authProvider);
        // Uses the e-mail address when both were given. The phone branch cannot get an empty
        // number, because the check above let at least one through.
        auto signIn =
            !email.empty() ? notifier.loginWithEmail(email, password) : notifier.loginWithPhone(phone, password);
        const bool signedIn = co_await signIn;
        (void)signedIn;  // when it failed the redirect rule takes "/home" on to "/login"
        showAuthSuccess(context(), "Account created successfully! Welcome to Quorvel Hub.");
        platform::Router::of(context()).go("/home");
      } else {
        // The account exists but no further step or token came with it, so the user signs in by
        // hand.
        showAuthSuccess(context(), "Account created! Please sign in to continue.");
        platform::Router::of(context()).go("/login");
      }
    } catch (...) {
      // std::current_exception() yields the exception only while it is being handled, so it has to
      // be called inside this block.
      showAuthError(context(), friendlyAuthError(std::current_exception()));
    }
  }

  FormController form_;
  TextEditingController fullName_, email_, phone_, password_, confirmation_, referral_;
  AnimationController fade_{800ms};
  // Sent to the back end as it stands. build() marks the first choice for "farmer" and the second
  // for any other value, so a third role would need changes there too.
  std::string role_ = "farmer";
};

}  // namespace

std::unique_ptr<StateBase> RegisterPage::createState() const { return std::make_unique<RegisterPageState>(); }

}  // namespace hub::auth
