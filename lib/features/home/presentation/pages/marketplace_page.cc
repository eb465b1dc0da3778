#include "features/home/presentation/pages/marketplace_page.h"

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "features/home/presentation/widgets/area_placeholder.h"
#include "platform/state/ui/consumer.h"

namespace hub::home {
namespace {

using namespace engine;

// The product catalogue and the seller hub join with the marketplace and
// seller areas; their slots show which area goes where.
Node productList() { return make<AreaPlaceholder>("storefront", "Marketplace"); }
Node sellerHub() { return make<AreaPlaceholder>("hub", "Seller hub"); }

class MarketplacePageState final : public platform::ConsumerState<MarketplacePage> {
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& user = ref.watch(authProvider).user;
    const bool seller = user && (user->role == "farmer" || user->role == "farm_employee");
    if (!seller) return productList();
    const auto& theme = theme::themeOf(context);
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
