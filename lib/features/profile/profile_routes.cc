/*
 * Builds the route rows that map the profile, verification, settings and account-data paths to
 * pages. Pages that need nothing from the URL share one template that default-constructs them,
 * while the public profile row takes its user id from the path. The own-profile page gets its id
 * from the session instead and then shows that same public profile page.
 */
#include "features/profile/profile_routes.h"

#include "core/session/auth_provider.h"
#include "engine/ui/ui.h"
#include "features/profile/presentation/pages/account_data_portability_page.h"
#include "features/profile/presentation/pages/edit_profile_page.h"
#include "features/profile/presentation/pages/settings_page.h"
#include "features/profile/presentation/pages/user_public_profile_page.h"
#include "features/profile/presentation/pages/verification_page.h"
#include "platform/routing/route_parameters.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"

namespace hub::profile {
namespace {

using namespace engine;
using platform::RouteState;

// "/profile": the signed-in user's own public profile, following the user
// record as it arrives or changes.
class MyProfilePage final : public platform::ConsumerComponent {
 public:
  Node build(BuildContext&, platform::WidgetRef& ref) const override {
    const AuthState& auth = ref.watch(authProvider);
    if (!auth.user) return Scaffold({.body = Center(Text("Please sign in to view your profile"))});
    // Keyed by user id, so a switch from user 7 to user 8 gives a new page instead of reusing the
    // one built for 7.
    return make<UserPublicProfilePage>(auth.user->id).withKey(auth.user->id);
  }
};

// `Page` must be default-constructible, since the path and route state are ignored.
template <typename Page>
platform::RouteNode plain(std::string path) {
  return platform::route(std::move(path), [](BuildContext&, const RouteState&) { return make<Page>(); });
}

}  // namespace

routing::RouteRows profileRoutes() {
  return {
      plain<MyProfilePage>("/profile"),
      plain<EditProfilePage>("/profile/edit"),
      plain<VerificationPage>("/profile/verification"),
      platform::route("/users/:userId/profile",
                      [](BuildContext&, const RouteState& s) {
                        // The name must match the `:userId` segment of the pattern above.
                        return make<UserPublicProfilePage>(platform::requirePathId(s, "userId"));
                      }),
      plain<SettingsPage>("/settings"),
      plain<AccountDataPortabilityPage>("/settings/account-data"),
  };
}

}  // namespace hub::profile
