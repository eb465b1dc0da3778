/*
 * Lists the user's saved farmers and products as cards that can be opened or removed. build()
 * watches the favorites provider and hands loaded data to list(), which makes one card per entry.
 * Removal, pull to refresh and retry share one mechanism: they invalidate that provider, and the
 * watch in build() brings in the new list. The page keeps no copy of the list itself.
 */
#include "features/engagement/presentation/pages/favorites_page.h"

#include "core/network/format_api_error.h"
#include "features/engagement/data/engagement_service.h"
#include "features/engagement/presentation/providers/favorites_list_provider.h"
#include "features/engagement/presentation/widgets/engagement_colors.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::engagement {
namespace {

using namespace engine;

class FavoritesPageState final : public platform::ConsumerState<FavoritesPage> {
  // Removed, the list is asked again; a failure keeps the row and says so.
  Task<void> remove(std::int64_t id) {
    std::optional<std::string> failure;
    try {
      auto service = ref().read(engagementServiceProvider);
      auto removing = service->removeFavorite(id);
      co_await removing;
      // Reached only when the awaited removal did not throw, so a failed call does not trigger a
      // reload.
      ref().invalidate(favoritesListProvider);
    } catch (...) {
      failure = "Error: " + formatApiError(std::current_exception());
    }
    // Success is silent, as the reloaded list shows the result; only a failure produces a message.
    if (failure) showFloatingMessage(context(), {.text = *failure});
  }

  // Ends right after the invalidation and does not wait for the list to arrive.
  Task<void> refresh() {
    ref().invalidate(favoritesListProvider);
    co_return;
  }

  Node card(const Favorite& favorite) {
    const bool farmer = favorite.isFarmer();
    Callback onTap;
    // An entry without a destination keeps an empty onTap. Otherwise the route is copied into the
    // callback, which therefore does not depend on the favorite reference staying valid.
    if (auto to = favorite.destination())
      onTap = [this, to = *to] { detach(platform::Router::of(context()).pushAny(to)); };
    Node trailing;
    // Removal needs an id, so an entry without one gets no button. The id is also part of the
    // action key, which keeps the rows' removals apart: id 7 gives "favorite/remove/7".
    if (favorite.id)
      trailing = IconButton({.action = [this, id = *favorite.id] { return remove(id); },
                             .icon = "delete",
                             .actionKey = "favorite/remove/" + std::to_string(*favorite.id),
                             .tooltip = "Remove"});
    return make<widgets::CommerceRecordCard>(
        widgets::CommerceRecordCardProps{.title = favorite.title(),
                                         .icon = farmer ? "person" : "shopping_bag",
                                         .color = farmer ? colors::green : colors::orange,
                                         .subtitle = farmer ? "Farmer" : "Product",
                                         .onTap = std::move(onTap),
                                         .trailing = std::move(trailing)});
  }

  Node list(const std::vector<Favorite>& favorites) {
    // The placeholder is returned on its own, outside the Refresh wrapper, so pulling to refresh
    // exists only once there are cards.
    if (favorites.empty())
      return make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "favorite_border",
                                         .title = "No favorites yet",
                                         .message = "Save farmers and products you trust for quick access"});
    std::vector<Node> cards;
    for (const auto& favorite : favorites) cards.push_back(card(favorite));
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 10}, std::move(cards))},
                            EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The retry callback uses this->ref() because the parameter named ref hides the member
    // function inside build().
    Node body = widgets::asyncValueView(
        ref.watch(favoritesListProvider),
        {.loadingMessage = "Loading favorites…", .onRetry = [this] { this->ref().invalidate(favoritesListProvider); }},
        [&](const std::vector<Favorite>& favorites) { return list(favorites); });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Favorites", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> FavoritesPage::createState() const { return std::make_unique<FavoritesPageState>(); }

}  // namespace hub::engagement
