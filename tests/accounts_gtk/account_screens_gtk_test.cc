#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/help/help_index.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/asset_text.h"
#include "engine/ui/ui.h"
#include "features/farmer_team/presentation/pages/farmer_team_page.h"
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"
#include "features/profile/presentation/pages/settings_page.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/providers/auth_provider.h"
#include "tests/gtk/gtk_fixture.h"

namespace {

using namespace engine;
using Json = nlohmann::json;

hub::UserModel farmer() {
  hub::UserModel u;
  u.id = 1;
  u.fullName = "Chikondi Phiri";
  u.role = "farmer";
  u.email = "chikondi@example.mw";
  u.isVerified = true;
  return u;
}

// One screen in a real window; no request leaves the process.
void shoot(const std::string& location, bool dark, const std::string& name) {
  platform::ProviderContainer container({
      hub::farmer_team::teamMembersProvider.overrideWith([](platform::Ref) -> Task<std::vector<Json>> {
        co_return std::vector<Json>{
            {{"id", 5}, {"employee", {{"full_name", "Grace Mwale"}, {"email", "grace@example.mw"}}},
             {"job_title", "Egg collector"}, {"permissions", {"farms.view", "records.view", "chat.use"}}},
            {{"id", 6}, {"employee", {{"full_name", "Yohane Banda"}}}, {"permissions", {"orders.manage"}}}};
      }),
      hub::farmer_team::teamPermissionsCatalogProvider.overrideWith(
          [](platform::Ref) -> Task<Json> { co_return Json{{"permissions", {"farms.view"}}}; }),
  });
  container.notifier(hub::authProvider).setSignedIn(farmer());
  std::vector<platform::RouteNode> routes = {
      platform::route("/settings", [](BuildContext&, const platform::RouteState&) { return make<hub::profile::SettingsPage>(); }),
      platform::route("/farmer-team",
                      [](BuildContext&, const platform::RouteState&) { return make<hub::farmer_team::FarmerTeamPage>(); }),
      platform::route("/help", [](BuildContext&, const platform::RouteState&) { return make<hub::help::HelpIndexPage>(); }),
  };
  platform::Router router({.routes = std::move(routes), .initialLocation = location});
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  gtk_tests::Window w(1280, 900);
  w.mount(platform::ProviderScope(container, hub::theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                make<platform::RouterView>(router))));
  w.settle();
  w.settle();
  const std::string path = gtk_tests::scratchPath(name + (dark ? "_dark" : "_light") + ".png");
  ASSERT_TRUE(w.screenshot(path)) << path;
  EXPECT_GT(w.distinctColours(), 3) << path;
  w.mount(SizedBox(0, 0));
  w.settle();
}

TEST(AccountScreensGtk, SettingsFarmTeamAndHelpInBothThemes) {
  hub::setAssetsFolder(QH_SOURCE_ASSETS);
  for (bool dark : {false, true}) {
    shoot("/settings", dark, "settings");
    shoot("/farmer-team", dark, "farm_team");
    shoot("/help", dark, "help");
  }
}

}  // namespace
