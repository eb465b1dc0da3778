/*
 * Loads one listing and the farms it may name, fills a form from them and sends the edited listing
 * back in one body. initState starts load(), which leaves data or an error in loaded_, and build()
 * draws from that. Typed text lives in fields_, while the farm and pickup choices live in the
 * state itself; submit() joins the two. The role read at the start decides which farms are asked
 * for and is passed along with the update.
 */
#include "features/seller_tools/presentation/pages/edit_product_page.h"
#include "features/seller_tools/data/listing_farm.h"

#include <exception>

#include "core/session/auth_provider.h"
#include "engine/async/uncaught.h"
#include "engine/ui/form_controller.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/product_listing_service.h"
#include "features/seller_tools/presentation/widgets/listing_form_fields.h"
#include "features/seller_tools/presentation/widgets/pickup_locations_editor.h"
#include "platform/routing/route_location.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"

namespace hub::seller_tools {
namespace {

using namespace engine;

// What the form was filled from: the product and the farms it may name.
struct EditLoaded {
  std::vector<ListingFarm> farms;
};

class EditProductPageState final : public platform::ConsumerState<EditProductPage> {
  ListingFields fields_;
  FormController form_;
  platform::AsyncValue<EditLoaded> loaded_ = platform::AsyncValue<EditLoaded>::loading();
  // Empty means no farm. It is sent on saving as it stands, so a stored farm that is missing from
  // the loaded list stays on the listing until an entry is picked.
  std::optional<std::int64_t> farmId_;
  std::vector<std::int64_t> pickupIds_;
  bool farmDefault_ = true;
  bool administrator_ = false;

  std::int64_t id() const { return widget().productId; }

  void initState() override {
    // Without a signed-in user the page behaves as for a seller. The role must be known before
    // load() starts, because the farm lookup depends on it.
    const auto& user = ref().read(authProvider).user;
    administrator_ = user && marketplace::editsAsAdministrator(user->role);
    detach(load());
  }

  Task<void> load() {
    // On the first run loaded_ already starts as loading, so initState asks for no rebuild; a
    // retry arrives here with an error that has to be reset.
    if (!loaded_.isLoading()) setState([this] { loaded_ = platform::AsyncValue<EditLoaded>::loading(); });
    auto service = ref().read(marketplace::productListingServiceProvider);
    ListingEdit product;
    std::exception_ptr failure;
    try {
      auto getting = editableListing(service, id());
      product = co_await getting;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      setState([&] { loaded_ = platform::AsyncValue<EditLoaded>::error(failure); });
      co_return;
    }
    std::vector<ListingFarm> farms;
    try {
      auto listing = listingFarms(service, administrator_);
      farms = co_await listing;
    } catch (...) {
      // The farm is optional, so the form opens even when the farms can't be fetched; the dropdown
      // then offers just "No farm selected".
      farms.clear();
    }
    // The text goes in before loaded_ turns to data, because that change brings the form up and
    // its fields should already hold the listing.
    fields_.fill(product.text);
    setState([&] {
      farmId_ = product.farmId;
      pickupIds_ = product.pickupLocationIds;
      // A listing stored with locations 4 and 9 opens with those two chosen and the farm default
      // off; one stored with none leaves the default on.
      if (!pickupIds_.empty()) farmDefault_ = false;
      loaded_ = platform::AsyncValue<EditLoaded>::data({.farms = std::move(farms)});
    });
  }

  Task<void> submit() {
    // Nothing is saved over a listing that never loaded.
    if (!loaded_.hasValue() || !form_.validate()) co_return;
    std::optional<std::string> failure;
    try {
      // Built inside the try, so that an exception thrown while the values are put together is
      // shown like a failed request.
      auto body = marketplace::listingForm(fields_.text(), farmId_, pickupIds_).editBody();
      auto service = ref().read(marketplace::productListingServiceProvider);
      auto putting = service->updateProduct(id(), std::move(body), administrator_);
      co_await putting;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Product updated successfully"});
    widgets::popOrGo(context(), marketplace::paths::productRoute(id()));
  }

  void openImages() {
    detach(platform::Router::of(context()).pushAny(marketplace::paths::productRoute(id(), "images")));
  }

  Node farmField(const std::vector<ListingFarm>& farms) {
    DropdownProps d{.label = "Farm (Optional)", .hint = "Select a farm this product is from"};
    d.items.push_back({"No farm selected"});
    d.selected = 0;
    // Runs parallel to the dropdown's items: position 0 is no farm, and a farm without an id is
    // left out of both lists. With farms 7, one without an id, and 9, ids is {none, 7, 9}, and a
    // stored farm 9 selects position 2.
    std::vector<std::optional<std::int64_t>> ids = {std::nullopt};
    for (const auto& farm : farms) {
      const auto& farmId = farm.id;
      if (!farmId) continue;
      d.items.push_back({farm.listingName()});
      ids.push_back(farmId);
      if (farmId_ == farmId) d.selected = static_cast<int>(ids.size() - 1);
    }
    // ids is copied into the callback, because the local vector is gone by the time an entry is
    // picked.
    d.onChanged = [this, ids](int i) {
      setState([&] {
        farmId_ = i > 0 ? ids[static_cast<size_t>(i)] : std::nullopt;
        // Picking a farm turns the default on and clearing it turns it off, but once locations are
        // chosen the farm no longer changes it.
        if (pickupIds_.empty()) farmDefault_ = farmId_.has_value();
      });
    };
    return Row({.spacing = 8}, {Icon("agriculture"), Expanded(Dropdown(std::move(d)))});
  }

  Node form(const EditLoaded& loaded) {
    std::vector<Node> children = fields_.build();
    children.push_back(farmField(loaded.farms));
    children.push_back(make<ProductPickupLocationsSelector>(ProductPickupLocationsSelectorProps{
        .chosenIds = pickupIds_,
        .onChanged =
            [this](std::vector<std::int64_t> ids) {
              setState([&] {
                pickupIds_ = std::move(ids);
                farmDefault_ = false;
              });
            },
        .farms = loaded.farms,
        .chosenFarmId = farmId_,
        .farmDefault = farmDefault_,
        .onFarmDefaultChanged = [this](bool on) { setState([&] { farmDefault_ = on; }); },
        .preselectAll = false}));
    children.push_back(
        FilledButton({.action = [this] { return submit(); }, .label = "Update Product", .fullWidth = true}));
    children.push_back(OutlinedButton(
        {.onPressed = [this] { openImages(); }, .label = "Manage Images", .icon = "image", .fullWidth = true}));
    return Form(
        {.controller = &form_,
         .child = ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                                   std::move(children))},
                           EdgeInsets::all(16))});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> actions;
    // Both actions wait for the loaded listing. Sell assist is given the name as the form holds it
    // at the moment of the press, saved or not.
    if (loaded_.hasValue()) {
      if (!administrator_)
        actions.push_back(
            IconButton({.onPressed =
                            [this] {
                              detach(platform::Router::of(this->context())
                                         .pushAny(marketplace::paths::productRoute(id(), "sell-assist") +
                                                  "?name=" + platform::percentEncode(fields_.name().text())));
                            },
                        .icon = "price_check",
                        .tooltip = "Sell assist"}));
      actions.push_back(
          IconButton({.onPressed = [this] { openImages(); }, .icon = "image", .tooltip = "Manage Images"}));
    }
    return Scaffold(
        {.appBar = AppBar({.titleText = "Edit Product",
                           .leading = widgets::appBarBackButton(context, marketplace::paths::productRoute(id())),
                           .actions = std::move(actions)}),
         .body = widgets::asyncValueView(
             loaded_,
             {.loadingMessage = "Loading product...",
              .onRetry = [this] { detach(load()); },
              .retryLabel = "Retry",
              .errorText = [](std::exception_ptr e) { return "Failed to load product: " + describeException(e); }},
             [this](const EditLoaded& loaded) { return form(loaded); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> EditProductPage::createState() const { return std::make_unique<EditProductPageState>(); }

}  // namespace hub::seller_tools
