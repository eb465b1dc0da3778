/*
 * Runs the form for a new listing: text fields, an optional farm, pickup points and pictures. When
 * online, submit creates the product, stores its id, copies the picked images into a queue, then
 * uploads and attaches them one at a time. The stored id decides what the next press does: once it
 * is set, submit goes on with the queue instead of creating again. When offline, the listing is
 * saved on the device. Both ways end by leaving the page, while an error that reaches submit keeps
 * it open with its state.
 */
#include "features/marketplace/presentation/pages/create_product_page.h"

#include <exception>

#include "core/theme/app_theme_scope.h"
#include "core/utils/image_picker_util.h"
#include "core/utils/local_image_preview.h"
#include "engine/async/uncaught.h"
#include "engine/ui/form_controller.h"
#include "features/marketplace/data/product_listing_service.h"
#include "features/marketplace/presentation/widgets/listing_form_fields.h"
#include "features/marketplace/presentation/widgets/pickup_locations_editor.h"
#include "platform/json/json_values.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/submit_guard.h"

namespace hub::marketplace {
namespace {

using namespace engine;
using nlohmann::json;

constexpr Color kListedGreen = 0xFF2E7D32;
constexpr Color kTileDeleteRed = 0xFFC62828;

// One picked image on its way to the new listing. Its URL is kept once
// uploaded, so a retry after a failed attach does not upload it again.
struct QueuedListingImage {
  PickedImage image;
  bool primary = false;
  std::optional<std::string> url;
  // Set once the image is attached, and also when its upload failed and it was skipped, so a retry
  // passes over it in both cases.
  bool done = false;
};

class CreateProductPageState final : public platform::ConsumerState<CreateProductPage> {
  ListingFields fields_;
  FormController form_;
  std::optional<PickedImage> primary_;
  std::vector<PickedImage> secondary_;
  std::optional<std::int64_t> farmId_;
  std::vector<std::int64_t> pickupIds_;
  // Whether the pickup choice follows the farm. Picking points by hand turns it off, and the
  // selector can switch it through its own callback.
  bool farmDefault_ = true;
  std::vector<json> farms_;
  bool loadingFarms_ = false;
  widgets::SubmitGuard submit_{*this};
  // Once the create has answered, the listing exists: later presses only
  // finish its images, never post the product again.
  std::optional<std::int64_t> createdId_;
  // Filled once, when the create answers. It holds copies, so the pictures on the page stay as
  // they are.
  std::vector<QueuedListingImage> queue_;
  // The order number for the next attach. It rises after a successful attach, so skipped images
  // leave no gap: if the second of three uploads fails, the third image gets 1.
  int nextOrder_ = 0;

  void initState() override { detach(loadFarms()); }

  Task<void> loadFarms() {
    setState([this] { loadingFarms_ = true; });
    std::vector<json> farms;
    try {
      auto service = ref().read(productListingServiceProvider);
      auto listing = service->listFarms();
      farms = co_await listing;
    } catch (...) {
      // A failed request counts as having no farms. The farm is optional, so the form can still be
      // sent.
      farms.clear();
    }
    setState([&] {
      farms_ = std::move(farms);
      // A lone farm is chosen for the seller; with two or more the choice is left open. A farm
      // already chosen is kept.
      if (!farmId_ && farms_.size() == 1) farmId_ = platform::asInt(farms_.front().value("id", json()));
      loadingFarms_ = false;
    });
  }

  Task<void> pick(bool primary) {
    std::optional<PickedImage> picked;
    std::optional<std::string> failure;
    try {
      auto picking = ImagePickerUtil::showImageSourceDialog(context());
      picked = co_await picking;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Error picking image: " + *failure});
      co_return;
    }
    // Closing the dialog without a picture changes nothing.
    if (!picked) co_return;
    setState([&] {
      // A new primary picture replaces the old one, while secondary pictures add up.
      if (primary)
        primary_ = std::move(*picked);
      else
        secondary_.push_back(std::move(*picked));
    });
  }

  void chooseFarm(std::optional<std::int64_t> farm) {
    setState([&] {
      farmId_ = farm;
      // With no points picked, choosing a farm turns the default on and choosing none turns it
      // off. Once points are picked, a change of farm leaves the setting alone.
      if (pickupIds_.empty()) farmDefault_ = farm.has_value();
    });
  }

  void showError(const std::string& text) {
    showFloatingMessage(context(),
                        {.text = "Error: " + text, .background = theme::themeOf(context()).colorScheme.error});
  }

  Task<void> submit() {
    if (!form_.validate()) co_return;
    std::optional<std::string> failure;
    // Becomes true at the end of a finished path, so an exception on the way leaves the page open.
    bool closed = false;
    try {
      auto service = ref().read(productListingServiceProvider);
      // An earlier press already created the listing, so this one takes up the queue where it
      // stopped.
      if (createdId_) {
        auto attaching = attachImages(service);
        co_await attaching;
        closed = finishOnline();
      } else {
        auto asking = service->isOnline();
        const bool online = co_await asking;
        if (online) {
          auto body = createListingBody(fields_.text(), farmId_, pickupIds_);
          auto creating = service->createProduct(std::move(body));
          const std::int64_t id = co_await creating;
          // The id and queue are stored before the first upload. If an attach then throws, the
          // next press finds the id and does not post the product twice.
          setState([&] {
            createdId_ = id;
            // The primary image goes in first, so it is uploaded first and, if that works, gets
            // order number 0.
            if (primary_) queue_.push_back({.image = *primary_, .primary = true});
            for (const auto& image : secondary_) queue_.push_back({.image = image});
          });
          auto attaching = attachImages(service);
          co_await attaching;
          closed = finishOnline();
        } else {
          auto saving = service->saveLocally(fields_.text(), farmId_);
          co_await saving;
          std::string message = kSavedLocally;
          // The local save is not given the pickup points, so the message gets an extra text when
          // some were chosen.
          if (!pickupIds_.empty()) message += kPickupLocationsAfterSync;
          showFloatingMessage(context(), {.text = message, .background = kListedGreen});
          closed = true;
        }
      }
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    // Failures of the create, the local save and an attach arrive here; a failed upload does not,
    // as attachImages deals with it.
    if (failure) {
      setState([] {});
      showError(*failure);
      co_return;
    }
    if (closed) widgets::popOrGo(context(), "/marketplace?my_products=true");
  }

  // Its result goes into `closed`. It runs after attachImages has returned normally, which
  // includes runs where an upload was skipped.
  bool finishOnline() {
    showFloatingMessage(context(), {.text = kSubmittedForApproval, .background = kListedGreen});
    return true;
  }

  // Uploads and attaches what is left of the queue, in order. A failed upload
  // skips its image; a failed attach stops here and reaches the caller.
  Task<void> attachImages(std::shared_ptr<ProductListingService> service) {
    // `item` is a reference held across waits, so `queue_` must not grow or shrink while this loop
    // runs. `createdId_` must be set before the call, as it is read below without a test.
    for (auto& item : queue_) {
      if (item.done) continue;
      // An image whose attach failed earlier still has its URL and goes straight to the attach.
      if (!item.url) {
        std::optional<std::string> uploadFailure;
        try {
          auto uploading = service->uploadImage(item.image.path);
          item.url = co_await uploading;
        } catch (...) {
          uploadFailure = describeException(std::current_exception());
        }
        if (uploadFailure) {
          item.done = true;
          showFloatingMessage(context(), {.text = "Error uploading image: " + *uploadFailure});
          continue;
        }
      }
      // If this throws, the item is not marked done and the number is not raised, so a retry sends
      // the same image with the same order number.
      auto attaching = service->attachImage(*createdId_, *item.url, item.primary, nextOrder_);
      co_await attaching;
      item.done = true;
      ++nextOrder_;
    }
  }

  Node farmField() {
    if (loadingFarms_) return Center(CircularProgress(std::nullopt, 24));
    DropdownProps d{.label = "Farm (Optional)", .hint = "Select a farm this product is from"};
    d.items.push_back({"No farm selected"});
    d.selected = 0;
    // Runs parallel to the dropdown's entries, with position 0 standing for no farm. Farms 12 and
    // 30 give {none, 12, 30}: a stored farm of 30 selects entry 2, and picking entry 1 stores 12.
    std::vector<std::optional<std::int64_t>> ids = {std::nullopt};
    for (const auto& farm : farms_) {
      auto id = platform::asInt(farm.value("id", json()));
      // Skipped before either list grows, so that positions in both still match.
      if (!id) continue;
      d.items.push_back({listingFarmName(farm)});
      ids.push_back(id);
      if (farmId_ == id) d.selected = static_cast<int>(ids.size() - 1);
    }
    // `ids` is captured by copy because the callback runs after this function has returned.
    d.onChanged = [this, ids](int i) { chooseFarm(i > 0 ? ids[static_cast<size_t>(i)] : std::nullopt); };
    return Row({.spacing = 8}, {Icon("agriculture"), Expanded(Dropdown(std::move(d)))});
  }

  Node imagesCard(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    TextStyle small = t.textTheme.bodySmall;
    const BorderSide outline{.color = t.colorScheme.outline};
    Node primaryBox = primary_
                          ? localImagePreview(primary_->path, std::nullopt, 200.0)
                          : Column({.mainAxis = MainAxisAlignment::Center, .crossAxis = CrossAxisAlignment::Center},
                                   {Icon("add_photo_alternate", {.size = 48}), Text("Tap to add primary image")});
    std::vector<Node> rows = {
        Row({.spacing = 8}, {Icon("image"), Text("Product Images", {.style = t.textTheme.titleMedium})}),
        Text("Add images to showcase your product (will be cropped as square)", {.style = small}),
        Text("Primary Image", {.style = t.textTheme.titleSmall}),
        WithSemantics({.label = primary_ ? "Primary Image" : "Tap to add primary image"},
                      Tappable([this] { detach(pick(true)); }, Box({.height = 200.0,
                                                                    .border = outline,
                                                                    .radius = BorderRadius::all(8),
                                                                    .clip = true,
                                                                    .child = Center(std::move(primaryBox))})))};
    if (primary_)
      rows.push_back(TextButton({.onPressed = [this] { setState([this] { primary_.reset(); }); },
                                 .label = "Remove Primary Image",
                                 .icon = "delete"}));
    rows.push_back(
        Row({.spacing = 8},
            {Expanded(Text("Secondary Images", {.style = t.textTheme.titleSmall})),
             OutlinedButton({.onPressed = [this] { detach(pick(false)); }, .label = "Add", .icon = "add"})}));
    if (secondary_.empty()) {
      rows.push_back(Box({.height = 100.0,
                          .alignment = Alignment::center(),
                          .border = outline,
                          .radius = BorderRadius::all(8),
                          .child = Text("No secondary images", {.style = small})}));
    } else {
      std::vector<Node> tiles;
      for (size_t i = 0; i < secondary_.size(); ++i) {
        // The remove button captures the position `i`, which holds for this build of the tiles.
        // Adding or removing a picture goes through setState, so the tiles are built again with
        // new positions.
        tiles.push_back(Stack(
            {}, {PositionedFill(localImagePreview(secondary_[i].path)),
                 Positioned(
                     {.top = 4.0, .right = 4.0},
                     IconButton(
                         {.onPressed = [this, i] { setState([this, i] { secondary_.erase(secondary_.begin() + i); }); },
                          .icon = "delete",
                          .tooltip = "Remove image",
                          .style = {.background = kTileDeleteRed, .foreground = colors::white}}))}));
      }
      rows.push_back(Grid({.crossAxisCount = 3, .mainAxisSpacing = 8, .crossAxisSpacing = 8}, std::move(tiles)));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                        std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> children = fields_.build();
    children.push_back(farmField());
    // The selector keeps to what it is given: chosen points, farm and default are held by this
    // page and come back through the callbacks. A change of points also turns the farm default
    // off, so a later choice of farm does not override it.
    children.push_back(make<ProductPickupLocationsSelector>(ProductPickupLocationsSelectorProps{
        .chosenIds = pickupIds_,
        .onChanged =
            [this](std::vector<std::int64_t> ids) {
              setState([&] {
                pickupIds_ = std::move(ids);
                farmDefault_ = false;
              });
            },
        .farms = farms_,
        .chosenFarmId = farmId_,
        .farmDefault = farmDefault_,
        .onFarmDefaultChanged = [this](bool on) { setState([&] { farmDefault_ = on; }); },
        .preselectAll = true}));
    children.push_back(imagesCard(context));
    // Shown once a save stopped after the listing was created.
    if (createdId_ && !submit_.busy()) {
      children.push_back(OutlinedButton({.onPressed = submit_.onPressed([this] { return submit(); }),
                                         .label = "Retry images",
                                         .icon = "refresh",
                                         .fullWidth = true}));
    }
    // Runs the same submit as the retry button, so once the listing exists this button too goes on
    // with the images.
    children.push_back(FilledButton({.onPressed = submit_.onPressed([this] { return submit(); }),
                                     .label = "List Product",
                                     .busy = submit_.busy(),
                                     .fullWidth = true}));
    return Scaffold(
        {.appBar = AppBar({.titleText = "List Product",
                           .leading = widgets::appBarBackButton(context, "/marketplace?my_products=true")}),
         .body = Form({.controller = &form_,
                       .child = ListView(
                           {Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                                   std::move(children))},
                           EdgeInsets::all(16))})});
  }
};

}  // namespace

std::unique_ptr<StateBase> CreateProductPage::createState() const { return std::make_unique<CreateProductPageState>(); }

}  // namespace hub::marketplace
