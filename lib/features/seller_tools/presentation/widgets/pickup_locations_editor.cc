/*
 * Draws two views of pickup locations: the tick list a listing form chooses from, and the list a
 * seller edits. Both states start a load in initState, keep the result in an AsyncValue and redraw
 * through setState, but they share no data with each other. The selector owns only the loaded
 * locations; ticks are read from its props and changes leave through onChanged and
 * onFarmDefaultChanged, so a tick shows once the parent passes it back. The manager owns its text
 * fields and lists again after each successful add and each attempt to delete.
 */
#include "features/seller_tools/presentation/widgets/pickup_locations_editor.h"

#include <algorithm>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::seller_tools {
namespace {

using namespace engine;
using Locations = platform::AsyncValue<std::vector<PickupLocation>>;

class PickupLocationsSelectorState final : public platform::ConsumerState<ProductPickupLocationsSelector> {
  // The seller's active locations; a failed listing offers the farm-default
  // tile, without a message.
  Locations locations_ = Locations::loading();

  const ProductPickupLocationsSelectorProps& props() const { return widget().props; }

  void initState() override { detach(load()); }

  // Loads the list, then may report a starting choice to the parent. If the listing throws, kept
  // stays empty, so a failed listing and one without active locations both go on to the farm
  // default.
  Task<void> load() {
    std::vector<PickupLocation> kept;
    try {
      auto listing = pickupLocations(ref().read(marketplace::marketplaceSellerServiceProvider));
      kept = activePickupLocations(co_await listing);
      // Copies kept instead of moving it, because the check below still needs it. The list has to
      // be stored before any callback runs, since ids() reads it from locations_.
      setState([&] { locations_ = Locations::data(kept); });
    } catch (...) {
      const auto failure = std::current_exception();
      setState([&] { locations_ = Locations::error(failure); });
    }
    if (!kept.empty()) {
      // Preselects only when the parent holds no choice yet: with loaded ids 3 and 5, an empty
      // chosenIds reports {3, 5}, while chosenIds {5} is left alone.
      if (props().preselectAll && props().chosenIds.empty() && props().onChanged) props().onChanged(ids());
      co_return;
    }
    // Reports the farm default only when it is off and farmForDefault finds a farm, so a parent
    // that already has it on gets no needless callback.
    if (!props().farmDefault && farmForDefault(props().farms, props().chosenFarmId) && props().onFarmDefaultChanged)
      props().onFarmDefaultChanged(true);
  }

  // The static empty vector lets this return a reference while loading or after an error, so
  // callers can loop without checking the state first.
  const std::vector<PickupLocation>& shown() const {
    static const std::vector<PickupLocation> none;
    return locations_.hasValue() ? *locations_.value() : none;
  }

  // A location without an id is left out, since the parent's choice is a list of ids: locations
  // with ids 3, none and 5 give {3, 5}.
  std::vector<std::int64_t> ids() const {
    std::vector<std::int64_t> all;
    for (const auto& l : shown())
      if (l.id) all.push_back(*l.id);
    return all;
  }

  // Reports a changed copy of the parent's choice; nothing is stored here, and the row redraws
  // from the new props.
  void toggle(std::int64_t id, bool on) {
    // Needed besides the disabled checkbox, because the row's onTap is set even when the selector
    // is disabled.
    if (!props().enabled) return;
    auto chosen = props().chosenIds;
    // Erasing first, whichever way the toggle goes, keeps an id from appearing twice. With {3, 5},
    // turning 3 on gives {5, 3} and turning it off gives {5}.
    chosen.erase(std::remove(chosen.begin(), chosen.end(), id), chosen.end());
    if (on) chosen.push_back(id);
    if (props().onChanged) props().onChanged(chosen);
    // Touching a saved location, even to untick it, takes the farm default back.
    if (props().onFarmDefaultChanged) props().onFarmDefaultChanged(false);
  }

  // Set in build before farmDefaultTile reads them; they follow the current theme and hold nothing
  // between builds.
  TextStyle small_, title_;

  // Stands in for the list when shown() is empty. Without a usable farm there is nothing to tick,
  // so a hint says what to do: add a farm if there are none, or select one if there are.
  Node farmDefaultTile() {
    const ListingFarm* farm = farmForDefault(props().farms, props().chosenFarmId);
    if (!farm) {
      const char* hint = props().farms.empty()
                             ? "Add a farm or pickup locations under Seller hub → Fulfillment settings."
                             : "Select a farm above to use its address as the pickup location.";
      return make<widgets::QuorvelCard>(
          widgets::QuorvelCardProps{.child = Text(hint, {.style = small_}), .padding = EdgeInsets::all(12)});
    }
    const bool ticked = props().farmDefault;
    // Shared by the checkbox and the row tap, so it checks enabled itself. Turning the farm
    // default off also reports an empty list of ids; turning it on leaves the ids as they are.
    auto onChanged = [this](bool on) {
      if (!props().enabled) return;
      if (props().onFarmDefaultChanged) props().onFarmDefaultChanged(on);
      if (!on && props().onChanged) props().onChanged({});
    };
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 4},
                  {Text("Pickup locations", {.style = title_}),
                   Text("No pickup locations saved yet. Your farm address will be saved as a pickup location when you "
                        "list this product.",
                        {.style = small_}),
                   ListTile({.leading = Checkbox(
                                 {.value = ticked,
                                  .onChanged = props().enabled ? ValueChanged<bool>(onChanged) : ValueChanged<bool>(),
                                  .semantics = {.label = pickupText(farm->name, "Farm")}}),
                             .title = Text(pickupText(farm->name, "Farm")),
                             .subtitle = Text(pickupText(farm->location, "Farm address")),
                             .trailing = Icon("agriculture"),
                             .onTap = [onChanged, ticked] { onChanged(!ticked); },
                             .dense = true})});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    small_ = t.textTheme.bodySmall;
    title_ = t.textTheme.titleSmall;
    if (locations_.isLoading()) return Padding(EdgeInsets::symmetric(0, 8), LinearProgress(std::nullopt));
    // A failed load has no value, so it arrives here as an empty list and gets the farm tile too.
    if (shown().empty()) return farmDefaultTile();
    std::vector<Node> rows;
    // Stays empty when the selector is disabled, which leaves the "Select all" button without a
    // handler.
    Callback selectAll;
    if (props().enabled)
      selectAll = [this] {
        if (props().onChanged) props().onChanged(ids());
      };
    rows.push_back(Row({.spacing = 8}, {Expanded(Text("Pickup locations", {.style = title_})),
                                        TextButton({.onPressed = selectAll, .label = "Select all"})}));
    for (const auto& l : shown()) {
      const auto& id = l.id;
      if (!id) continue;
      const auto& chosen = props().chosenIds;
      const bool ticked = std::find(chosen.begin(), chosen.end(), *id) != chosen.end();
      // The handlers run after this loop has ended, so they capture the id by value and not the
      // reference into the list.
      const std::int64_t locationId = *id;
      const std::string label = pickupText(l.label, "Location");
      rows.push_back(
          ListTile({.leading = Checkbox({.value = ticked,
                                         .onChanged = props().enabled ? ValueChanged<bool>([this, locationId](bool on) {
                                           toggle(locationId, on);
                                         })
                                                                      : ValueChanged<bool>(),
                                         .semantics = {.label = label}}),
                    .title = Text(label),
                    .subtitle = Text(pickupText(l.address, "")),
                    .onTap = [this, locationId, ticked] { toggle(locationId, !ticked); },
                    .dense = true}));
    }
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows));
  }
};

// Unlike the selector, this state does not filter the listing, so inactive locations appear as
// well.
class PickupLocationsManagerState final : public platform::ConsumerState<FarmerPickupLocationsManager> {
  Locations locations_ = Locations::loading();
  TextEditingController name_, address_, instructions_;

  void initState() override { detach(reload()); }

  std::shared_ptr<marketplace::MarketplaceSellerService> service() {
    return ref().read(marketplace::marketplaceSellerServiceProvider);
  }

  // Lists the locations again and swaps in the answer. If that fails on the very first load there
  // is no earlier list, and an empty one is stored, which ends the progress bar.
  Task<void> reload() {
    setState([this] { locations_ = locations_.asReloading(); });
    // Tells a failure from an empty answer: an empty vector replaces the old list, while no vector
    // keeps it.
    std::optional<std::vector<PickupLocation>> answer;
    try {
      auto listing = pickupLocations(service());
      answer = co_await listing;
    } catch (...) {
      answer.reset();
    }
    // A failed listing keeps the last list, without a message.
    setState([&] {
      locations_ =
          Locations::data(answer ? std::move(*answer) : locations_.value().value_or(std::vector<PickupLocation>{}));
    });
  }

  // Creates a location from the three fields. When PickupLocationDraft::of gives no draft, nothing
  // is sent and the fields stay as typed.
  Task<void> add() {
    auto draft = PickupLocationDraft::of(name_.text(), address_.text(), instructions_.text());
    if (!draft) co_return;
    std::optional<std::string> failure;
    try {
      auto creating = createPickupLocation(service(), std::move(*draft));
      co_await creating;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
      co_return;
    }
    // Cleared only after the location was created; on a failure the text stays, so the seller can
    // try again without retyping.
    name_.clear();
    address_.clear();
    instructions_.clear();
    auto reloading = reload();
    co_await reloading;
  }

  Task<void> remove(std::int64_t id) {
    // The text is carried out of the handler because a coroutine cannot co_await inside a catch
    // block, and the reload below has to run after a failure too.
    std::optional<std::string> failure;
    try {
      auto deleting = service()->deletePickupLocation(id);
      co_await deleting;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // Shown, so that a location that stays on the list does not look deleted.
    if (failure) showFloatingMessage(context(), {.text = *failure});
    auto reloading = reload();
    co_await reloading;
  }

  // Picks the trailing widget by case: an inactive location gets a chip and no delete button, an
  // active one with an id gets the button, and an active one without an id gets nothing, as there
  // is no id to delete by.
  Node card(const PickupLocation& location) {
    Node trailing;
    if (!location.active) {
      trailing = Chip({.label = "Inactive"});
    } else if (const auto& id = location.id) {
      // The id is copied into the action because reload replaces the list that location refers to.
      // It is also part of the key, so each location has its own: id 12 gives
      // "pickup-location/12".
      trailing = IconButton({.action = [this, i = *id] { return remove(i); },
                             .icon = "delete_outline",
                             .actionKey = "pickup-location/" + std::to_string(*id),
                             .tooltip = "Delete"});
    }
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = ListTile({.title = Text(pickupText(location.label, "")),
                                                     .subtitle = Text(pickupText(location.address, "")),
                                                     .trailing = std::move(trailing)}),
                                  .padding = EdgeInsets::all(0)});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    std::vector<Node> rows = {
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Pickup locations", .icon = "place"}),
        Text("Buyers choose one of these when they pick up. Listing a product from a farm without any locations "
             "here will save that farm address as your first pickup location.",
             {.style = t.textTheme.bodySmall})};
    // The value check guards the dereference in the other branch. While a reload runs, the bar
    // takes the place of the cards.
    if (locations_.isLoading() || !locations_.hasValue()) {
      rows.push_back(LinearProgress(std::nullopt));
    } else {
      for (const auto& location : *locations_.value()) rows.push_back(card(location));
    }
    // The controllers are members of the state, so typed text survives the rebuilds that each
    // reload causes.
    rows.push_back(TextField({.controller = &name_, .label = "Location name"}));
    rows.push_back(TextField({.controller = &address_, .label = "Address"}));
    rows.push_back(TextField({.controller = &instructions_, .label = "Instructions (optional)"}));
    rows.push_back(OutlinedButton(
        {.action = [this] { return add(); }, .label = "Add pickup location", .icon = "add_location_alt"}));
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8}, std::move(rows));
  }
};

}  // namespace

std::unique_ptr<StateBase> FarmerPickupLocationsManager::createState() const {
  return std::make_unique<PickupLocationsManagerState>();
}

std::unique_ptr<StateBase> ProductPickupLocationsSelector::createState() const {
  return std::make_unique<PickupLocationsSelectorState>();
}

}  // namespace hub::seller_tools
