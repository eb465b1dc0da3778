/*
 * Signs a user in with a one-time code, in two steps held by one state object. build() shows the
 * step that asks for an address until identifier_ has a value, then the step with the digit boxes.
 * requestOTP() and verifyOTP() both read identifier_ and identifierIsEmail_, so these must be set
 * before either runs. Requests go through the notifier of authProvider, whose isLoading also
 * drives the button and holds back a second automatic verify. The resend countdown runs beside all
 * this as a detached task.
 */
#include "features/auth/presentation/pages/otp_verification_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/async/clock.h"
#include "features/auth/data/simple_email_pattern.h"
#include "features/auth/presentation/widgets/auth_choice_switch.h"
#include "features/auth/presentation/widgets/auth_messages.h"
#include "features/auth/presentation/widgets/code_digits.h"
#include "features/auth/presentation/widgets/sign_in_link_row.h"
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

// Taken from CodeDigits so that the boxes drawn and the length check in verifyOTP() agree. The
// texts and the middle gap in codeStep() are written for six.
constexpr int kDigits = CodeDigits::kCount;
constexpr int kResendSeconds = 60;

class OTPVerificationPageState final : public platform::ConsumerState<OTPVerificationPage> {
 public:
  // An e-mail address wins when both are given, and one made of blanks counts as absent because it
  // is trimmed first.
  void initState() override {
    fade_.forward();
    const auto& w = widget();
    if (auto email = trim(w.email.value_or("")); !email.empty()) {
      identifier_ = email;
      identifierIsEmail_ = true;
    } else if (auto phone = trim(w.phone.value_or("")); !phone.empty()) {
      identifier_ = phone;
      identifierIsEmail_ = false;
    } else {
      // With no address there is nothing to send yet, so no countdown starts here; sendCode()
      // starts it once a first code has gone out.
      return;
    }
    if (!w.codeAlreadySent) {
      detach(requestOTP());
    }
    // Starts without waiting for the answer to requestOTP(), which shows its own error if the
    // sending fails.
    startResendTimer();
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    ref.watch(authProvider);  // working() is shown as it changes
    Node content = identifier_ ? codeStep(context) : identifierStep(context);
    return make<AuthPageShell>(AuthPageShell::Props{
        .child = content, .logoHeader = AuthLogoHeader("Sign in with a one-time code"), .fadeAnimation = &fade_});
  }

 private:
  Node identifierStep(BuildContext& context) {
    // Each variant has its own controller, so an e-mail address typed before switching to phone is
    // still there after switching back.
    Node field = phoneMethod_ ? TextField({.controller = &phoneInput_,
                                           .label = "Phone Number",
                                           .hint = "+265 9XX XXX XXX",
                                           .prefixIcon = "phone",
                                           .keyboard = KeyboardType::Phone,
                                           .semantics = {.label = "Phone Number"}})
                              : TextField({.controller = &emailInput_,
                                           .label = "Email",
                                           .hint = "you@example.com",
                                           .prefixIcon = "mail_outline",
                                           .keyboard = KeyboardType::Email,
                                           .autocorrect = false,
                                           .semantics = {.label = "Email"}});
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                  {
                      make<AuthFormHeader>("Sign in with OTP",
                                           phoneMethod_ ? "Enter your phone number and we'll text you a 6-digit code"
                                                        : "Enter your email and we'll send you a 6-digit code"),
                      authChoiceSwitch(context, {{"Email", "mail_outline"}, {"Phone", "phone"}}, phoneMethod_ ? 1 : 0,
                                       [this](int i) { setState([&] { phoneMethod_ = i == 1; }); }),
                      field.withKey(phoneMethod_ ? "phone" : "email"),
                      make<widgets::QuorvelPrimaryButton>(widgets::QuorvelPrimaryButtonProps{
                          .label = "Send Code", .action = [this] { return sendCode(); }}),
                      TextButton({.onPressed = [this] { goToLogin(); }, .label = "Back to Sign In"}),
                  });
  }

  // Dereferences identifier_, so build() may choose this step only while it holds a value.
  Node codeStep(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    std::vector<Node> boxes;
    // The extra gap before index 3 splits the row into two groups of three: boxes 2 and 3 are 8 +
    // 8 = 16 apart, the others 8. The whole row is 6 * 46 + 5 * 8 + 8 = 324 wide, which matters on
    // narrow screens.
    for (int i = 0; i < kDigits; ++i) {
      if (i == 3) boxes.push_back(SizedBox(8, std::nullopt));
      // Both callbacks capture i by value because they run long after the loop has ended.
      boxes.push_back(SizedBox(46, 54,
                               Focus({.onKey = [this, i](const KeyEvent& e) { return onKeyEvent(i, e); }},
                                     digits_.field(i, [this, i](const std::string& v) { onOtpDigitChanged(i, v); },
                                                   {.fontSize = 22, .fontWeight = 700}))));
      if (i < kDigits - 1) boxes.push_back(SizedBox(8, std::nullopt));
    }
    TextStyle muted = t.textTheme.bodySmall;
    muted.color = s.onSurfaceVariant;
    // resendAllowed_ decides, not countdown_: after a failed first send the button shows although
    // countdown_ still stands at 60.
    Node resend = resendAllowed_
                      ? TextButton({.onPressed = [this] { resendCode(); }, .label = "Resend Code", .icon = "refresh"})
                      : Text("Resend code in " + std::to_string(countdown_) + "s", {.style = muted});
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                  {
                      make<AuthFormHeader>(identifierIsEmail_ ? "Verify Your Email" : "Verify Your Phone",
                                           "We sent a 6-digit code to " + *identifier_),
                      Row({.mainAxis = MainAxisAlignment::Center}, std::move(boxes)),
                      make<widgets::QuorvelPrimaryButton>(widgets::QuorvelPrimaryButtonProps{
                          .label = "Verify Code", .isLoading = working(), .action = [this] { return verifyOTP(); }}),
                      Center(resend),
                      signInLinkRow(context, identifierIsEmail_ ? "Wrong email? " : "Wrong number? ", "Go Back"),
                  });
  }

  // A code is being sent or checked: the sign-in state says so from the
  // request's start to its end.
  bool working() { return ref().read(authProvider).isLoading; }

  void goToLogin() { platform::Router::of(context()).go("/login"); }

  // Runs on every change of a box. Completeness is checked whichever box changed, so a code
  // finished by filling a middle box is sent too, without a press of "Verify Code".
  void onOtpDigitChanged(int index, const std::string& value) {
    if (!value.empty() && index < kDigits - 1) digits_.focus(index + 1).requestFocus();
    // A digit typed again while a verify (or a send) runs sends no second one.
    if (digits_.complete() && !working()) detach(verifyOTP());
  }

  // Backspace in a box that holds a digit leaves the focus there, so that digit goes first; the
  // next press finds the box empty and steps back one. Box 0 has nowhere to step to.
  bool onKeyEvent(int index, const KeyEvent& event) {
    if (event.key != "Backspace") return false;
    if (digits_.digit(index).text().empty() && index > 0) digits_.focus(index - 1).requestFocus();
    return false;  // only the focus moves; the field still handles the key
  }

  // Starting the countdown at once takes the button away, so it cannot be pressed again while the
  // request is under way.
  void resendCode() {
    detach(requestOTP());
    startResendTimer();
  }

  // Sets identifier_ before the request because requestOTP() reads it. That also moves the page to
  // the code step while the sending still runs, so a failure is dealt with there and not on the
  // first step.
  Task<void> sendCode() {
    if (phoneMethod_) {
      const std::string phone = trim(phoneInput_.text());
      if (phone.empty()) {
        showAuthError(context(), "Please enter your phone number.");
        co_return;
      }
      // Sent as typed: the back end reads the number itself.
      setState([&] {
        identifier_ = phone;
        identifierIsEmail_ = false;
      });
    } else {
      const std::string email = trim(emailInput_.text());
      if (email.empty()) {
        showAuthError(context(), "Please enter your email address.");
        co_return;
      }
      if (!isSimpleEmail(email)) {
        showAuthError(context(), "Please enter a valid email address.");
        co_return;
      }
      setState([&] {
        identifier_ = email;
        identifierIsEmail_ = true;
      });
    }
    auto pending = requestOTP();
    const bool sent = co_await pending;
    if (sent) {
      // Counts from the moment the request succeeded, so the full 60 seconds apply after a slow
      // send.
      startResendTimer();
    } else {
      // The first code never left: offer "Resend Code" at once instead of a
      // countdown that never runs.
      setState([&] { resendAllowed_ = true; });
    }
  }

  // Reports a failure to the user itself, so callers may detach it and ignore the result. Returns
  // false without a message when there is no identifier.
  Task<bool> requestOTP() {
    if (!identifier_) co_return false;
    // Exactly one of the two fields is filled, chosen by identifierIsEmail_.
    OtpTarget target;
    if (identifierIsEmail_)
      target.email = *identifier_;
    else
      target.phoneNumber = *identifier_;
    auto pending = ref().notifier(authProvider).requestOTP(std::move(target));
    const bool ok = co_await pending;
    if (!ok)
      showAuthError(context(),
                    ref().read(authProvider).error.value_or("Could not send the verification code. Please try again."));
    co_return ok;
  }

  // The run number must go up before countDown() gets it. If run 1 is asleep when run 2 starts,
  // run 1 wakes, sees 1 != 2 and ends; without this both would count and the display would drop by
  // two a second.
  void startResendTimer() {
    ++timerRun_;
    setState([&] {
      resendAllowed_ = false;
      countdown_ = kResendSeconds;
    });
    detach(countDown(timerRun_));
  }

  // One run per start; a newer start ends the older run at its next tick.
  Task<void> countDown(int run) {
    while (true) {
      auto tick = Clock::current().delay(1s);
      co_await tick;
      // Checked after the delay and before countdown_ is touched, so an outdated run changes
      // nothing on waking.
      if (run != timerRun_) co_return;
      setState([&] { --countdown_; });
      if (countdown_ <= 0) break;
    }
    // Reached after 60 ticks by the run that is still current.
    setState([&] { resendAllowed_ = true; });
  }

  // Started by the button or by the last missing digit. The button can be pressed with boxes still
  // empty, hence the length check.
  Task<void> verifyOTP() {
    const std::string entered = digits_.code();
    if (entered.size() != kDigits) {
      showAuthError(context(), "Please enter the complete 6-digit code.");
      co_return;
    }
    if (!identifier_) co_return;
    OtpTarget target;
    if (identifierIsEmail_)
      target.email = *identifier_;
    else
      target.phoneNumber = *identifier_;
    auto pending = ref().notifier(authProvider).verifyOTP(entered, std::move(target));
    const bool ok = co_await pending;
    if (ok) {
      platform::Router::of(context()).go("/home");
      co_return;
    }
    showAuthError(context(),
                  ref().read(authProvider).error.value_or("The code you entered is incorrect. Please try again."));
    // If the wrong digits stayed, complete() would still hold and correcting a single box would
    // send the code again at once.
    digits_.clear();
    digits_.focus(0).requestFocus();
  }

  CodeDigits digits_;
  TextEditingController emailInput_, phoneInput_;
  AnimationController fade_{800ms};
  bool resendAllowed_ = false;
  int countdown_ = kResendSeconds;
  // Number of the current countdown; it only grows, so an older run can never match it again.
  int timerRun_ = 0;
  // The choice made on the first step. It is not set from the page's arguments, so the code step
  // goes by identifierIsEmail_ instead.
  bool phoneMethod_ = false;
  // Empty means the first step is shown. Nothing here clears it again, so the code step stays once
  // reached.
  std::optional<std::string> identifier_;
  bool identifierIsEmail_ = true;
};

}  // namespace

std::unique_ptr<StateBase> OTPVerificationPage::createState() const {
  return std::make_unique<OTPVerificationPageState>();
}

}  // namespace hub::auth
