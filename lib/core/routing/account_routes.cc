// Rows of onboarding, the sign-in and first-run pages, home, profile,
// settings and help.
#include "core/offline/presentation/conflict_resolution_page.h"
#include "core/offline/presentation/sync_logs_page.h"
#include "core/routing/route_families.h"
#include "features/auth/presentation/pages/login_page.h"
#include "features/auth/presentation/pages/otp_verification_page.h"
#include "features/auth/presentation/pages/register_page.h"
#include "features/auth/presentation/pages/reset_password_confirm_page.h"
#include "features/auth/presentation/pages/reset_password_page.h"
#include "features/auth/presentation/pages/setup_page.h"
#include "features/auth/presentation/pages/verify_email_page.h"
#include "features/home/home_routes.h"
#include "features/onboarding/presentation/pages/onboarding_page.h"
#include "features/profile/profile_routes.h"
#include "platform/routing/route_parameters.h"

namespace hub::routing {
namespace {

using engine::BuildContext;
using engine::make;
using platform::RouteState;

// A text parameter whose empty value counts as absent.
std::optional<std::string> nonEmptyText(const RouteState& s, const char* name) {
  // "?email=" gives the same result as a query without email, so the page has one absent case to
  // handle.
  auto text = platform::queryText(s, name);
  if (text && text->empty()) return std::nullopt;
  return text;
}

// Appends to the caller's list instead of returning its own, so these rows land right after
// onboarding, in the order written here.
void addSignInRows(RouteRows& rows) {
  using namespace hub::auth;
  using platform::route;
  rows.push_back(route("/login", [](BuildContext&, const RouteState&) { return make<LoginPage>(); }));
  rows.push_back(route("/register", [](BuildContext&, const RouteState&) { return make<RegisterPage>(); }));
  rows.push_back(route("/setup", [](BuildContext&, const RouteState&) { return make<SetupPage>(); }));
  // The page gets its input from the query alone; email and phone may each be absent, even both at
  // once.
  rows.push_back(route("/otp-verify", [](BuildContext&, const RouteState& s) {
    return make<OTPVerificationPage>(nonEmptyText(s, "email"), nonEmptyText(s, "phone"),
                                     platform::queryFlag(s, "sent", "1"));
  }));
  // Only the email is normalised here; days goes to the page just as queryNumber returns it.
  rows.push_back(route("/verify-email", [](BuildContext&, const RouteState& s) {
    return make<VerifyEmailPage>(nonEmptyText(s, "email"), platform::queryNumber(s, "days"));
  }));
  rows.push_back(route("/reset-password", [](BuildContext&, const RouteState&) { return make<ResetPasswordPage>(); }));
  // Reads with queryText directly, so an empty email or phone is not turned into an absent one as
  // in the OTP row.
  rows.push_back(route("/reset-password/confirm", [](BuildContext&, const RouteState& s) {
    return make<ResetPasswordConfirmPage>(platform::queryText(s, "email"), platform::queryText(s, "phone"));
  }));
}

}  // namespace

RouteRows accountRoutes() {
  using platform::route;
  // A new list is built on each call and handed to the caller, who may move rows out of it.
  RouteRows rows;
  rows.push_back(
      route("/onboarding", [](BuildContext&, const RouteState&) { return make<onboarding::OnboardingPage>(); }));
  addSignInRows(rows);
  rows.push_back(
      route("/settings/sync-logs", [](BuildContext&, const RouteState&) { return make<offline::SyncLogsPage>(); }));
  // Without an id the page lists the conflicting rows to choose from.
  rows.push_back(route("/conflicts/resolve", [](BuildContext&, const RouteState& s) {
    // With entity_id=12 and no entity_type the page gets "farms" and "12"; with neither it gets
    // "farms" and an empty id, which selects the list.
    return make<offline::ConflictResolutionPage>(platform::queryText(s, "entity_type").value_or("farms"),
                                                 platform::queryText(s, "entity_id").value_or(""));
  }));
  // The rows are moved out, so both feature functions must return a fresh list on each call: a
  // shared one would be left with emptied rows. The profile call needs its namespace, since the
  // unqualified name is this very function.
  for (auto& row : home::homeRoutes()) rows.push_back(std::move(row));
  // Profile, public profile, farm team, settings, account data and help.
  for (auto& row : profile::accountRoutes()) rows.push_back(std::move(row));
  return rows;
}

}  // namespace hub::routing
