/*
 * Watches the signed-in user and picks one of two layouts by role. Sellers get a tab bar above the
 * catalogue and the seller hub, and other users get the catalogue with no tabs around it. Because
 * the user is watched, a change of session or role rebuilds the page into the other layout.
 */
#include "features/home/presentation/pages/marketplace_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "features/marketplace/presentation/pages/product_list_page.h"
#include "features/seller_tools/presentation/pages/seller_command_center_page.h"
#include "platform/state/ui/consumer.h"

namespace hub::home {
namespace {

using namespace engine;

// The catalogue in browse mode and the seller hub, both without their own app bar.
Node productList() { return make<marketplace::ProductListPage>(false, true); }
Node sellerHub() { return make<seller_tools::SellerCommandCenterPage>(true); }

class MarketplacePageState final : public platform::ConsumerState<MarketplacePage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& user = ref.watch(authProvider).user;
    // A missing user counts as no seller, so the role is read only when there is a user.
    const bool seller = user && (user->role == "farmer" || user->role == "farm_employee");
    if (!seller) return productList();
    const auto& theme = theme::themeOf(context);
    // The length, the bar's tabs and the view's children pair up by position, so adding a tab
    // means changing all three.
    return TabScope(
        {.length = 2,
         .child = Column(
             {.crossAxis = CrossAxisAlignment::Stretch},
             {Box({.color = theme.scaffoldBackground},
                  TabBar({.tabs = {{.label = "Browse", .icon = "storefront"}, {.label = "Seller hub", .icon = "hub"}},
                          .indicatorColor = theme.colorScheme.primary,
                          .labelColor = theme.colorScheme.primary,
                          .unselectedLabelColor = theme.colorScheme.onSurfaceVariant})),
              Expanded(TabView({.children = {productList(), sellerHub()}}))})});
  }
};

}  // namespace

std::unique_ptr<StateBase> MarketplacePage::createState() const { return std::make_unique<MarketplacePageState>(); }

}  // namespace hub::home
