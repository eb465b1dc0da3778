#pragma once
// The redirect rule the router runs on every location it resolves: public
// invoice links pass for everybody, a first-time user goes through
// onboarding, a signed-out user stays on the sign-in pages, a signed-in user
// leaves "/login", "/register", "/otp-verify" and "/onboarding" for "/home",
// and only administrative roles reach the console.

#include <optional>
#include <string>

#include "engine/async/task.h"
#include "platform/routing/route.h"

namespace platform {
class ProviderContainer;
}

namespace hub::routing {

struct RedirectInputs {
  std::string path;
  std::optional<std::string> fromOnboarding;  // the query parameter
  bool signedIn = false;                      // a stored access token, or an authenticated state
  bool onboardingComplete = false;
  std::optional<std::string> role;  // of the user record; none when it has not loaded
};

// Nothing means "stay".
std::optional<std::string> redirectFor(const RedirectInputs& inputs);

bool isPublicInvoicePath(const std::string& path);
bool isSignInPage(const std::string& path);
bool isConsolePath(const std::string& path);
bool isAdministrativeRole(const std::optional<std::string>& role);

// The rule over the live inputs of `container`: the authentication state,
// the stored access token and the onboarding flag.
engine::Task<std::optional<std::string>> appRedirect(platform::ProviderContainer& container,
                                                     platform::RouteState state);

}  // namespace hub::routing
