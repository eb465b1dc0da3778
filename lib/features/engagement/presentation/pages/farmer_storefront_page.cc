/*
 * Draws one farmer's storefront from a provider keyed by the farmer id, and lets the visitor save
 * the farmer as a favorite. build() watches the provider and picks a loading, an error or a
 * content view; page() then turns the loaded store into a header, post cards and product cards.
 * Pulling to refresh invalidates the same keyed provider, which is how new data reaches build()
 * again. Saving a favorite goes straight to the service and leaves the provider alone.
 */
#include "features/engagement/presentation/pages/farmer_storefront_page.h"

#include "core/network/format_api_error.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/presentation/providers/storefront_provider.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "features/engagement/presentation/widgets/storefront_header.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/section_header.h"

namespace hub::engagement {
namespace {

using namespace engine;

class FarmerStorefrontPageState final : public platform::ConsumerState<FarmerStorefrontPage> {
  // Success and failure end in the same floating message: the text starts as the success wording,
  // and the handler overwrites it if the service call throws. No exception leaves the task.
  Task<void> addFavorite() {
    std::string said = "Added to favorites";
    try {
      auto service = ref().read(engagementServiceProvider);
      auto adding = service->addFavorite(widget().farmerId, std::nullopt);
      co_await adding;
    } catch (...) {
      said = "Error: " + formatApiError(std::current_exception());
    }
    showFloatingMessage(context(), {.text = said});
  }

  // Completes as soon as the provider is invalidated, without waiting for the reload. The id must
  // be the one build() watches, or another farmer's entry would be dropped.
  Task<void> refresh() {
    ref().invalidate(storefrontProvider(widget().farmerId));
    co_return;
  }

  // The text is captured by value because the dialog is detached and can be built after this call
  // has returned.
  void showPost(const std::string& message) {
    detach(showDialog<bool>(context(), [message](BuildContext& c) {
      return AlertDialog("Farm update", message,
                         {TextButton({.onPressed = [&c] { Navigator::of(c).pop(); }, .label = "Close"})});
    }));
  }

  Node product(const StorefrontProduct& item) {
    Callback onTap;
    // A product without an id has no route, so its card receives an empty onTap. The id is read
    // here, while building, and the finished route is copied into the callback.
    if (item.id)
      onTap = [this, to = marketplace::paths::productRoute(*item.id)] {
        detach(platform::Router::of(context()).pushAny(to));
      };
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{.title = item.name,
                                                                              .icon = "shopping_bag",
                                                                              .color = colors::orange,
                                                                              .subtitle = item.subtitle(),
                                                                              .onTap = std::move(onTap)});
  }

  Node page(BuildContext& context, const Storefront& store) {
    std::vector<Node> children = {storefrontHeader(context, store)};
    // The posts heading appears only together with posts, while the products heading below is
    // added even when there is nothing to list.
    if (!store.activePosts.empty()) {
      children.push_back(
          make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Fresh today", .icon = "campaign"}));
      for (const auto& message : store.activePosts)
        children.push_back(make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
            .title = message, .icon = "campaign", .color = colors::orange, .onTap = [this, message] {
              showPost(message);
            }}));
    }
    children.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Products", .icon = "inventory_2"}));
    // An empty list gets a placeholder under the heading, and the loop after it then adds nothing.
    if (store.products.empty())
      children.push_back(make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "shopping_bag",
                                         .title = "No products listed",
                                         .message = "This farmer has not published products yet"}));
    for (const auto& item : store.products) children.push_back(product(item));
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(children))},
                            EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& value = ref.watch(storefrontProvider(widget().farmerId));
    const widgets::AsyncViewOptions options{.loadingMessage = "Loading storefront…"};
    // A value takes precedence over an error: the error view needs an error and no value, so a
    // state holding both still shows the store.
    if (!value.hasValue() && !value.hasError()) return Scaffold({.body = widgets::asyncLoadingView(options)});
    if (value.hasError() && !value.hasValue())
      return Scaffold({.appBar = AppBar({.leading = widgets::appBarBackButton(context, "/home")}),
                       .body = widgets::asyncErrorView(value.error(), options)});
    // The dereference relies on the two returns above: without a value, one of them has already
    // been taken, whether or not there was an error.
    const Storefront& store = *value.value();
    return Scaffold({.appBar = AppBar({.titleText = store.farmerName.value_or("Farm store"),
                                       .leading = widgets::appBarBackButton(context, "/home"),
                                       .actions = {IconButton({.action = [this] { return addFavorite(); },
                                                               .icon = "favorite_border",
                                                               .tooltip = "Add to favorites"})}}),
                     .body = page(context, store)});
  }
};

}  // namespace

std::unique_ptr<StateBase> FarmerStorefrontPage::createState() const {
  return std::make_unique<FarmerStorefrontPageState>();
}

}  // namespace hub::engagement
