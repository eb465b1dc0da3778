/*
 * Builds the table that maps the sign-in paths to builders for their pages. A builder runs with
 * the state of the opened route, reads the query parameters its page needs and hands them to the
 * page's constructor. The builders capture nothing, so the rows stay usable after the function
 * returns.
 */
#include "features/auth/auth_routes.h"

#include "features/auth/presentation/pages/login_page.h"
#include "features/auth/presentation/pages/otp_verification_page.h"
#include "features/auth/presentation/pages/register_page.h"
#include "features/auth/presentation/pages/reset_password_confirm_page.h"
#include "features/auth/presentation/pages/reset_password_page.h"
#include "features/auth/presentation/pages/setup_page.h"
#include "features/auth/presentation/pages/verify_email_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::auth {
namespace {

using engine::BuildContext;
using engine::make;
using platform::RouteState;

// A text parameter whose empty value counts as absent.
std::optional<std::string> nonEmptyText(const RouteState& s, const char* name) {
  // A link with "?email=" gives an empty text, which is turned into absent, so the page sees one
  // form of missing.
  auto text = platform::queryText(s, name);
  if (text && text->empty()) return std::nullopt;
  return text;
}

}  // namespace

routing::RouteRows signInRoutes() {
  using platform::route;
  routing::RouteRows rows;
  rows.push_back(route("/login", [](BuildContext&, const RouteState&) { return make<LoginPage>(); }));
  rows.push_back(route("/register", [](BuildContext&, const RouteState&) { return make<RegisterPage>(); }));
  rows.push_back(route("/setup", [](BuildContext&, const RouteState&) { return make<SetupPage>(); }));
  rows.push_back(route("/otp-verify", [](BuildContext&, const RouteState& s) {
    return make<OTPVerificationPage>(nonEmptyText(s, "email"), nonEmptyText(s, "phone"),
                                     platform::queryFlag(s, "sent", "1"));
  }));
  // The sign-in page opens this path when a login still needs e-mail verification, with the
  // session length chosen there, as in "days=60".
  rows.push_back(route("/verify-email", [](BuildContext&, const RouteState& s) {
    return make<VerifyEmailPage>(nonEmptyText(s, "email"), platform::queryNumber(s, "days"));
  }));
  rows.push_back(route("/reset-password", [](BuildContext&, const RouteState&) { return make<ResetPasswordPage>(); }));
  // Read without nonEmptyText, so an empty parameter reaches the page as empty text, not as
  // absent.
  rows.push_back(route("/reset-password/confirm", [](BuildContext&, const RouteState& s) {
    return make<ResetPasswordConfirmPage>(platform::queryText(s, "email"), platform::queryText(s, "phone"));
  }));
  return rows;
}

}  // namespace hub::auth
