/*
 * Shows the form for listing a product and hands what it holds to a submission kept in a provider
 * under this form's number. The page owns the fields, farm, pickup places and picked images; the
 * submission owns how far the save got. Pressing a save button validates, starts the save detached
 * and returns, and the outcome comes back through submissionChanged, which rebuilds, shows
 * messages and leaves the page on success. After the create has answered, the fields lock and a
 * further press works on the images only.
 */
#include "features/seller_tools/presentation/pages/create_product_page.h"
#include "features/seller_tools/data/listing_farm.h"

#include <algorithm>
#include <exception>

#include "core/offline/may_already_be_saved.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/image_picker_util.h"
#include "core/utils/local_image_preview.h"
#include "engine/async/uncaught.h"
#include "engine/ui/form_controller.h"
#include "features/marketplace/data/product_listing_service.h"
#include "features/seller_tools/presentation/providers/listing_submission_provider.h"
#include "features/seller_tools/presentation/widgets/listing_form_fields.h"
#include "features/seller_tools/presentation/widgets/pickup_locations_editor.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::seller_tools {
namespace {

using namespace engine;

constexpr Color kListedGreen = 0xFF2E7D32;
constexpr Color kTileDeleteRed = 0xFFC62828;

// One picked image of the form. How far it got (uploaded, held by the
// listing) is the submission's (listing_submission_provider.h); the form's
// images are the queue, so what the seller picks or removes after a failed
// attach is what the retry sends.
struct ListingImage {
  // Ties the image to the submission's attached set and to its delete button. Picked images count
  // from 1 and a key is not used again within the form.
  int key = 0;
  PickedImage image;
};

// Each opened form has a submission of its own.
int nextFormNumber() {
  // Counts on for the whole process, so a page closed and opened again gets a new number and does
  // not meet the state of the earlier form.
  static int last = 0;
  return ++last;
}

class CreateProductPageState final : public platform::ConsumerState<CreateProductPage> {
  ListingFields fields_;
  FormController form_;
  std::optional<ListingImage> primary_;
  std::vector<ListingImage> secondary_;
  std::optional<std::int64_t> farmId_;
  std::vector<std::int64_t> pickupIds_;
  // Handed to the pickup selector. A change of the pickup ids there clears it, and chooseFarm()
  // sets it only while no id is chosen.
  bool farmDefault_ = true;
  // The seller's farms; a failed listing offers none, without a message.
  platform::AsyncValue<std::vector<ListingFarm>> farms_ = platform::AsyncValue<std::vector<ListingFarm>>::loading();
  const int formNumber_ = nextFormNumber();
  // Its callback captures this, so the subscription must not outlive the state.
  platform::ProviderSubscription submissionWatch_;
  int nextKey_ = 0;

  // A snapshot read without watching; the rebuild after a change comes from submissionChanged().
  ListingSubmission submission() { return ref().read(listingSubmissionProvider(formNumber_)); }
  // Once the create has answered, the listing exists: later presses only
  // finish its images, never post the product again.
  std::optional<std::int64_t> createdId() { return submission().createdId; }
  bool attached(const ListingImage& image) { return submission().attached.count(image.key) > 0; }
  bool saving() { return submission().running; }

  void initState() override {
    detach(loadFarms());
    submissionWatch_ =
        ref().listenManual(listingSubmissionProvider(formNumber_),
                           [this](const auto& before, const auto& now) { submissionChanged(before, now); });
  }

  // What the save tells the seller while the form is open: each failed
  // upload, then how it ended.
  void submissionChanged(const std::optional<ListingSubmission>& before, const ListingSubmission& now) {
    // The save runs detached and can report after the page is gone, when there is no context left
    // to show a message in.
    if (!mounted()) return;
    // No field of the page changes here. The empty update only makes build() read the submission
    // again for its busy, attached and checking states.
    setState([] {});
    // Shows only failures added since the last change: with 1 before and 3 now, entries 1 and 2
    // are shown. Without an earlier state all are new.
    const size_t seen = before ? before->uploadFailures.size() : 0;
    for (size_t i = seen; i < now.uploadFailures.size(); ++i)
      showFloatingMessage(context(), {.text = "Error uploading image: " + now.uploadFailures[i]});
    // Only the step from running to not running passes, so each save reports its end once, however
    // many changes it sends.
    if (!before || !before->running || now.running) return;
    // A failure is checked first and keeps the seller on the page, where the picked images remain
    // for another try.
    if (now.failure) {
      showError(*now.failure);
    } else if (now.done && now.savedOnDevice) {
      std::string message = kSavedLocally;
      // The extra text is added only when pickup places were chosen and the product was saved on
      // the device.
      if (!pickupIds_.empty()) message += kPickupLocationsAfterSync;
      showFloatingMessage(context(), {.text = message, .background = kListedGreen});
      widgets::popOrGo(context(), "/marketplace?my_products=true");
    } else if (now.done) {
      finishOnline();
      widgets::popOrGo(context(), "/marketplace?my_products=true");
    }
  }

  // Built anew for each press, with the primary image first. Images already attached are included
  // under their old keys, the same keys the attached set holds.
  std::vector<ListingImageToSend> imagesToSend() const {
    std::vector<ListingImageToSend> out;
    if (primary_) out.push_back({primary_->key, primary_->image.path, true});
    for (const auto& image : secondary_) out.push_back({image.key, image.image.path, false});
    return out;
  }

  Task<void> loadFarms() {
    try {
      auto listing = listingFarms(ref().read(marketplace::productListingServiceProvider));
      auto farms = co_await listing;
      setState([&] {
        // A sole farm is chosen in advance unless one is set already; with two or more the seller
        // has to choose. This must read the list before the next line moves it away.
        if (!farmId_ && farms.size() == 1) farmId_ = farms.front().id;
        farms_ = platform::AsyncValue<std::vector<ListingFarm>>::data(std::move(farms));
      });
    } catch (...) {
      const auto failure = std::current_exception();
      setState([&] { farms_ = platform::AsyncValue<std::vector<ListingFarm>>::error(failure); });
    }
  }

  // Returns a reference, so loading and failure need an empty list that outlives the call.
  const std::vector<ListingFarm>& farms() const {
    static const std::vector<ListingFarm> none;
    return farms_.hasValue() ? *farms_.value() : none;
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
    // No image and no error leaves the form as it was, including a primary image picked earlier.
    if (!picked) co_return;
    setState([&] {
      // A replacement gets a new key too: if image 1 gives way to image 2, nothing recorded for
      // key 1 is taken as true of the new picture.
      if (primary)
        primary_ = ListingImage{.key = ++nextKey_, .image = std::move(*picked)};
      else
        secondary_.push_back({.key = ++nextKey_, .image = std::move(*picked)});
    });
  }

  void chooseFarm(std::optional<std::int64_t> farm) {
    setState([&] {
      farmId_ = farm;
      // While no pickup place is chosen the flag follows the farm: on for a farm, off for "No farm
      // selected". Once places are chosen, changing the farm leaves the flag alone.
      if (pickupIds_.empty()) farmDefault_ = farm.has_value();
    });
  }

  void showError(const std::string& text) {
    showFloatingMessage(context(),
                        {.text = "Error: " + text, .background = theme::themeOf(context()).colorScheme.error});
  }

  Task<void> submit() {
    if (!form_.validate()) co_return;
    // Two buttons lead here, so the running state is checked in this one place to keep a second
    // save from starting beside the first.
    if (submission().running) co_return;
    std::optional<std::string> failure;
    try {
      // Reads the numbers first: a field that is no number stops here.
      if (!createdId()) marketplace::listingForm(fields_.text(), farmId_, pickupIds_);
      // Detached, so this task ends at once while the save goes on. Only errors raised before that
      // point reach the catch below; the save's own outcome arrives in submissionChanged().
      auto& submitting = ref().notifier(listingSubmissionProvider(formNumber_));
      detach(submitting.submit(fields_.text(), farmId_, pickupIds_, imagesToSend()));
      co_return;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    setState([] {});
    showError(*failure);
  }

  void finishOnline() { showFloatingMessage(context(), {.text = kSubmittedForApproval, .background = kListedGreen}); }

  Node farmField() {
    if (farms_.isLoading()) return Center(CircularProgress(std::nullopt, 24));
    DropdownProps d{.label = "Farm (Optional)", .hint = "Select a farm this product is from"};
    d.items.push_back({"No farm selected"});
    d.selected = 0;
    // Runs parallel to d.items, with entry 0 for "No farm selected". A farm without an id is
    // skipped in both, so positions keep matching: ids 7, none, 9 give entries 1 for 7 and 2 for
    // 9.
    std::vector<std::optional<std::int64_t>> ids = {std::nullopt};
    for (const auto& farm : farms()) {
      const auto& id = farm.id;
      if (!id) continue;
      d.items.push_back({farm.listingName()});
      ids.push_back(id);
      // The id was just added, so its index is the size less one. If no farm matches, the
      // selection stays at 0.
      if (farmId_ == id) d.selected = static_cast<int>(ids.size() - 1);
    }
    // The handler takes ids by copy because the local list is gone when the seller chooses. Once
    // the listing exists no handler is set, as the farm was posted with it.
    if (!createdId())
      d.onChanged = [this, ids](int i) { chooseFarm(i > 0 ? ids[static_cast<size_t>(i)] : std::nullopt); };
    return Row({.spacing = 8}, {Icon("agriculture"), Expanded(Dropdown(std::move(d)))});
  }

  Node imagesCard(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    TextStyle small = t.textTheme.bodySmall;
    const BorderSide outline{.color = t.colorScheme.outline};
    // No change while a save runs; an image the listing already holds stays.
    const bool editable = !saving();
    const bool primaryHeld = primary_ && attached(*primary_);
    Node primaryBox = primary_
                          ? localImagePreview(primary_->image.path, std::nullopt, 200.0)
                          : Column({.mainAxis = MainAxisAlignment::Center, .crossAxis = CrossAxisAlignment::Center},
                                   {Icon("add_photo_alternate", {.size = 48}), Text("Tap to add primary image")});
    Node primaryFrame = Box({.height = 200.0,
                             .border = outline,
                             .radius = BorderRadius::all(8),
                             .clip = true,
                             .child = Center(std::move(primaryBox))});
    // A tap also replaces a primary image already picked. The frame gets no tap handler during a
    // save or once the listing holds the image.
    if (editable && !primaryHeld) primaryFrame = Tappable([this] { detach(pick(true)); }, std::move(primaryFrame));
    std::vector<Node> rows = {
        Row({.spacing = 8}, {Icon("image"), Text("Product Images", {.style = t.textTheme.titleMedium})}),
        Text("Add images to showcase your product (will be cropped as square)", {.style = small}),
        Text("Primary Image", {.style = t.textTheme.titleSmall}),
        WithSemantics({.label = primary_ ? "Primary Image" : "Tap to add primary image"}, std::move(primaryFrame))};
    // An image the listing holds gets no remove button at all; during a save the button stays in
    // place but has no action.
    if (primary_ && !primaryHeld)
      rows.push_back(
          TextButton({.onPressed = editable ? Callback([this] { setState([this] { primary_.reset(); }); }) : Callback(),
                      .label = "Remove Primary Image",
                      .icon = "delete"}));
    rows.push_back(Row({.spacing = 8},
                       {Expanded(Text("Secondary Images", {.style = t.textTheme.titleSmall})),
                        OutlinedButton({.onPressed = editable ? Callback([this] { detach(pick(false)); }) : Callback(),
                                        .label = "Add",
                                        .icon = "add"})}));
    if (secondary_.empty()) {
      rows.push_back(Box({.height = 100.0,
                          .alignment = Alignment::center(),
                          .border = outline,
                          .radius = BorderRadius::all(8),
                          .child = Text("No secondary images", {.style = small})}));
    } else {
      std::vector<Node> tiles;
      for (const auto& image : secondary_) {
        // The delete handler keeps the key rather than an index or a reference, since the list can
        // change or reallocate between this build and the press.
        const int key = image.key;
        // An attached image shows a cloud mark in place of the delete button, so it cannot leave
        // the list from here.
        Node corner = attached(image)
                          ? Icon("cloud_done", {.size = 20, .color = kListedGreen})
                          : IconButton({.onPressed = editable ? Callback([this, key] {
                                          setState([this, key] {
                                            std::erase_if(secondary_, [key](const auto& i) { return i.key == key; });
                                          });
                                        })
                                                              : Callback(),
                                        .icon = "delete",
                                        .tooltip = "Remove image",
                                        .style = {.background = kTileDeleteRed, .foreground = colors::white}});
        tiles.push_back(Stack({}, {PositionedFill(localImagePreview(image.image.path)),
                                   Positioned({.top = 4.0, .right = 4.0}, std::move(corner))}));
      }
      rows.push_back(Grid({.crossAxisCount = 3, .mainAxisSpacing = 8, .crossAxisSpacing = 8}, std::move(tiles)));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                        std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Once the listing exists only its images are left to send: the rest of
    // the form is shown as it was posted.
    const bool listed = createdId().has_value();
    std::vector<Node> children = fields_.build(!listed);
    children.push_back(farmField());
    children.push_back(make<ProductPickupLocationsSelector>(ProductPickupLocationsSelectorProps{
        .chosenIds = pickupIds_,
        .onChanged =
            [this](std::vector<std::int64_t> ids) {
              setState([&] {
                pickupIds_ = std::move(ids);
                // Choosing places by hand ends the farm default, so a later change of farm does
                // not turn it back on while any place is chosen.
                farmDefault_ = false;
              });
            },
        .farms = farms(),
        .chosenFarmId = farmId_,
        .farmDefault = farmDefault_,
        .onFarmDefaultChanged = [this](bool on) { setState([&] { farmDefault_ = on; }); },
        .preselectAll = true,
        .enabled = !listed}));
    children.push_back(imagesCard(context));
    // Shown once a save stopped after the listing was created.
    if (listed && !saving()) {
      // Runs the same submit() as the button below. With a created id set, the check of the
      // numbers is skipped and the press goes on to the images.
      children.push_back(OutlinedButton(
          {.action = [this] { return submit(); }, .label = "Retry images", .icon = "refresh", .fullWidth = true}));
    }
    if (submission().checking) children.push_back(Text(offline::kMayAlreadyBeSaved));
    children.push_back(FilledButton(
        {.action = [this] { return submit(); }, .label = "List Product", .busy = saving(), .fullWidth = true}));
    // The form uses the controller that submit() validates, so a field placed outside this Form
    // would not be covered by that check.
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

}  // namespace hub::seller_tools
