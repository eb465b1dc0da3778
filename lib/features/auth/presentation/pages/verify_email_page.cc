/*
 * Lets a user whose e-mail address is unverified enter the six-digit code and be signed in, or
 * have a new code sent. The address given to the page is copied once into `email_`, and verify()
 * and resend() both refuse to go on without it. The digits collect in CodeDigits until Verify is
 * pressed. After a successful resend, `resendAllowed_` and `countdown_` lock the resend button
 * while countDown() ticks through 60 seconds, and then open it again.
 */
#include "features/auth/presentation/pages/verify_email_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/async/clock.h"
#include "features/auth/data/session_duration.h"
#include "features/auth/presentation/widgets/auth_messages.h"
#include "features/auth/presentation/widgets/code_digits.h"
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

constexpr int kCodeDigits = CodeDigits::kCount;

class VerifyEmailPageState final : public platform::ConsumerState<VerifyEmailPage> {
 public:
  void initState() override {
    // A blank address is treated like a missing one: "  " trims to "", `email_` stays empty, and
    // the header falls back to "your email".
    if (auto e = trim(widget().email.value_or("")); !e.empty()) email_ = e;
    fade_.forward();
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // A code is being checked or sent: the sign-in state says so from the
    // request's start to its end, and the other button waits meanwhile.
    const bool working = ref.watch(authProvider).isLoading;
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    TextStyle digit = t.textTheme.titleLarge;
    digit.fontWeight = 700;
    digit.letterSpacing = 2;
    std::vector<Node> boxes;
    // The callback copies `i`, since it runs after the loop has ended and must still know its own
    // field.
    for (int i = 0; i < kCodeDigits; ++i)
      boxes.push_back(Padding(EdgeInsets::symmetric(4, 0),
                              SizedBox(44, std::nullopt,
                                       digits_.field(
                                           i, [this, i](const std::string& v) { onDigitChanged(i, v); }, digit))));
    TextStyle muted = t.textTheme.bodyMedium;
    muted.color = s.onSurfaceVariant;
    // The button has three cases: ready, ready but with an empty action while a request runs, and
    // counting down, where it has no action and its label shows the time left, such as "Resend
    // code in 42 s".
    Node resendControl =
        resendAllowed_
            ? TextButton({.action = working ? Action{} : Action([this] { return resend(); }), .label = "Resend code"})
            : TextButton({.label = "Resend code in " + std::to_string(countdown_) + " s"});
    Node content =
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
               {
                   make<AuthFormHeader>(
                       "Your email is not verified",
                       "To sign in, enter the 6-digit verification code we sent to " + email_.value_or("your email") +
                           ", or tap \"Resend code\" to receive a new one. The code expires in 10 minutes."),
                   Row({.mainAxis = MainAxisAlignment::Center}, std::move(boxes)),
                   make<widgets::QuorvelPrimaryButton>(widgets::QuorvelPrimaryButtonProps{
                       .label = "Verify", .isLoading = working, .action = [this] { return verify(); }}),
                   Center(resendControl),
                   Center(TextButton({.onPressed = [this] { platform::Router::of(this->context()).go("/login"); },
                                      .label = "Back to Sign In",
                                      .icon = "arrow_back"})),
               });
    return make<AuthPageShell>(
        AuthPageShell::Props{.child = content, .logoHeader = AuthLogoHeader(), .fadeAnimation = &fade_});
  }

 private:
  // Moves the focus along with the typing: a digit in field 2 leads to field 3, and emptying field
  // 2 leads back to field 1. The ends are bounded, so field 0 has no step back and field 5 no step
  // forward.
  void onDigitChanged(int index, const std::string& value) {
    if (!value.empty() && index < kCodeDigits - 1)
      digits_.focus(index + 1).requestFocus();
    else if (value.empty() && index > 0)
      digits_.focus(index - 1).requestFocus();
    if (digits_.complete()) digits_.focus(index).unfocus();  // nothing is sent until "Verify"
  }

  Task<void> verify() {
    if (!email_) {
      showAuthError(context(), "Email is missing. Please go back and try again.");
      co_return;
    }
    const std::string entered = digits_.code();
    // Counts the characters of all fields together, so a single empty field gives five and no
    // request is made.
    if (entered.size() != kCodeDigits) {
      showAuthError(context(), "Please enter the complete 6-digit code.");
      co_return;
    }
    // The number of days comes from outside this page, so it passes through offeredSessionDays()
    // before it is used.
    auto pending = ref().notifier(authProvider).verifyEmail(*email_, entered, offeredSessionDays(widget().sessionDays));
    const bool ok = co_await pending;
    if (ok) {
      showAuthSuccess(context(), "Email verified! Welcome.");
      platform::Router::of(context()).go("/home");
      co_return;
    }
    showAuthError(context(), ref().read(authProvider).error.value_or("Invalid or expired code. Try resending."));
  }

  Task<void> resend() {
    if (!email_) {
      showAuthError(context(), "Email is missing.");
      co_return;
    }
    // The lock is set further down, after a successful send, so a failed one can be tried again at
    // once.
    if (!resendAllowed_) co_return;
    auto pending = ref().notifier(authProvider).resendVerification(*email_);
    const bool ok = co_await pending;
    if (!ok) {
      showAuthError(context(), ref().read(authProvider).error.value_or("Could not resend. Try again."));
      co_return;
    }
    showAuthSuccess(context(), "New code sent to your email. Check your inbox.");
    // Both fields must be set before countDown() starts: its loop tests `countdown_` first and
    // would end at once on 0, opening the button again.
    setState([&] {
      resendAllowed_ = false;
      countdown_ = 60;
    });
    // The press's work ends here; the countdown is the page's.
    detach(countDown());
  }

  // Takes the counter from 60 down to 0, one step a second, with a setState() for each so that the
  // label follows. The button opens after the loop, once 0 is reached.
  Task<void> countDown() {
    while (countdown_ > 0) {
      auto tick = Clock::current().delay(1s);
      co_await tick;
      setState([&] { --countdown_; });
    }
    setState([&] { resendAllowed_ = true; });
  }

  CodeDigits digits_;
  AnimationController fade_{600ms};
  std::optional<std::string> email_;
  bool resendAllowed_ = true;
  int countdown_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> VerifyEmailPage::createState() const { return std::make_unique<VerifyEmailPageState>(); }

}  // namespace hub::auth
