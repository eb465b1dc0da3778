/*
 * Decides whether a resolved location stands or is replaced by another path. appRedirect collects
 * the live inputs, waiting for the token store if need be, and passes them to redirectFor, which
 * works from those inputs alone and touches no shared state. The checks in redirectFor run from
 * top to bottom and the first one that answers wins, so their order is part of the rule.
 */
#include "app/redirect_rule.h"

#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "features/onboarding/presentation/providers/onboarding_complete_notifier.h"

namespace hub::routing {
namespace {

constexpr std::string_view kInvoicePrefix = "/invoices/";

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix;
}

}  // namespace

bool isPublicInvoicePath(const std::string& path) {
  // The bare prefix is not public: "/invoices/" fails the size test, while "/invoices/42" passes.
  return path.size() > kInvoicePrefix.size() && startsWith(path, kInvoicePrefix);
}

bool isSignInPage(const std::string& path) {
  return path == "/login" || path == "/register" || path == "/setup" || path == "/otp-verify" ||
         path == "/verify-email" || path == "/reset-password" || startsWith(path, "/reset-password/");
}

// The slash in the prefix keeps a path such as "/administrator" out of the console rule.
bool isConsolePath(const std::string& path) { return path == "/admin" || startsWith(path, "/admin/"); }

bool isAdministrativeRole(const std::optional<std::string>& role) {
  return role && (*role == "admin" || *role == "super_admin" || *role == "moderator");
}

std::optional<std::string> redirectFor(const RedirectInputs& in) {
  const std::string& path = in.path;
  if (isPublicInvoicePath(path)) return std::nullopt;
  if (in.signedIn && path == "/onboarding") return "/home";
  if (!in.signedIn && !in.onboardingComplete) {
    if (path == "/onboarding") return std::nullopt;
    // "/login" with the mark "1" falls through to the signed-out check below, which lets it stay.
    // Without the mark a first-time user is sent back to onboarding.
    const bool fromOnboarding = (path == "/login" || path == "/register") && in.fromOnboarding == "1";
    if (!fromOnboarding) return "/onboarding";
  }
  if (in.onboardingComplete && path == "/onboarding") {
    return in.signedIn ? "/home" : "/login?fromOnboarding=1";
  }
  if (!in.signedIn) return isSignInPage(path) ? std::nullopt : std::optional<std::string>("/login");
  if (path == "/login" || path == "/register" || path == "/otp-verify") return "/home";
  // A role that has not loaded counts as not administrative, so a stored token alone does not open
  // the console.
  if (isConsolePath(path) && !isAdministrativeRole(in.role)) return "/home";
  return std::nullopt;
}

// The coroutine holds `container` by reference across its suspension, so the container must
// outlive the task; `state` is its own copy.
engine::Task<std::optional<std::string>> appRedirect(platform::ProviderContainer& container,
                                                     platform::RouteState state) {
  if (isPublicInvoicePath(state.path)) co_return std::nullopt;
  // A signed-in state decides alone: the stored token, which may have to come
  // from the keyring, is read only when it could change the answer. The state
  // is read again after that read, which the session check may have outrun.
  AuthState auth = container.read(authProvider);
  bool storedToken = false;
  if (!auth.isAuthenticated) {
    const auto token = co_await TokenStorage::getAccessToken();
    storedToken = token && !token->empty();
    auth = container.read(authProvider);
  }
  RedirectInputs in;
  in.path = state.path;
  if (const auto* q = state.queryParameter("fromOnboarding")) in.fromOnboarding = *q;
  in.signedIn = storedToken || auth.isAuthenticated;
  in.onboardingComplete = container.read(onboarding::onboardingCompleteProvider);
  if (auth.user) in.role = auth.user->role;
  co_return redirectFor(in);
}

}  // namespace hub::routing
