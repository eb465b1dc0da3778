/*
 * Manages the images of one listing: adding, choosing the primary one and deleting. The page keeps
 * no copy of the images; build() watches productImagesProvider, and after a successful change the
 * methods call reload(), which invalidates it. Adding takes three steps in a fixed order, pick,
 * upload and attach, because attaching needs the address the upload returns. A failed request
 * shows a message and skips the reload, so the grid stays as it was.
 */
#include "features/seller_tools/presentation/pages/product_images_page.h"

#include <exception>

#include "core/config/app_config.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/image_picker_util.h"
#include "engine/async/uncaught.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/product_listing_service.h"
#include "features/seller_tools/presentation/providers/product_images_provider.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/responsive_container.h"

namespace hub::seller_tools {
namespace {

using namespace engine;

// Fixed colours for the badge and the buttons on a tile, the same whatever theme is in force.
constexpr Color kPrimaryGreen = 0xFF2E7D32;
constexpr Color kStarAmber = 0xFFF9A825;
constexpr Color kDeleteRed = 0xFFC62828;

class ProductImagesPageState final : public platform::ConsumerState<ProductImagesPage> {
  // Holds "primary" or "secondary" and applies to the next image attached. It is not reset after
  // an upload, so several images can be added with the same type.
  std::string imageType_ = "secondary";

  std::int64_t id() const { return widget().productId; }
  // Invalidating is enough to redraw the page, because build() watches this same provider for this
  // product.
  void reload() { ref().invalidate(productImagesProvider(id())); }
  std::shared_ptr<marketplace::ProductListingService> service() {
    return ref().read(marketplace::productListingServiceProvider);
  }

  void showError(const std::string& text) {
    showFloatingMessage(context(),
                        {.text = "Error: " + text, .background = theme::themeOf(context()).colorScheme.error});
  }

  // Runs pick, upload and attach as one task, so the button can stay busy through all three. The
  // first step that yields nothing ends the method, and the listing is not touched before the
  // attach request.
  Task<void> addImage() {
    std::optional<PickedImage> picked;
    try {
      auto picking = ImagePickerUtil::showImageSourceDialog(context());
      picked = co_await picking;
    } catch (...) {
      // A picker that throws is treated like one closed without a choice: the method ends quietly,
      // as nothing has been sent yet.
      picked.reset();
    }
    if (!picked) co_return;
    auto listing = service();
    // Stays empty unless the upload succeeds, and that alone decides below whether there is
    // something to attach.
    std::optional<std::string> url;
    std::string uploadFailure;
    try {
      auto uploading = listing->uploadImage(picked->path);
      url = co_await uploading;
    } catch (const Cancelled&) {
      // Passed on, so that a cancelled upload is not reported as a failed one by the handler
      // below.
      throw;
    } catch (...) {
      uploadFailure = describeException(std::current_exception());
    }
    if (!url) {
      // The check's or the server's reason, so the seller knows what to pick instead.
      showFloatingMessage(context(), {.text = "Failed to upload image: " + uploadFailure});
      co_return;
    }
    std::optional<std::string> failure;
    try {
      // The order counts the images the listing holds now, whatever type.
      auto counting = listing->listImages(id());
      // Read after the upload and just before attaching, so that the count is as recent as
      // possible. An empty listing gives order 0 and one with three images gives order 3, which
      // puts the new image behind orders 0, 1 and 2.
      const auto images = co_await counting;
      // imageType_ is read at this point and not when the image was picked, so a change of the
      // dropdown during the upload still counts.
      auto attaching = listing->attachImage(id(), *url, imageType_ == "primary", static_cast<int>(images.size()));
      co_await attaching;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showError(*failure);
      co_return;
    }
    showFloatingMessage(context(), {.text = "Image added successfully"});
    reload();
  }

  // Sends one request for the new primary image and changes nothing locally. Which tile carries
  // the badge, and which has lost it, comes from the list fetched by reload().
  Task<void> setAsPrimary(std::int64_t imageId) {
    std::optional<std::string> failure;
    try {
      auto putting = service()->setPrimaryImage(id(), imageId);
      co_await putting;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showError(*failure);
      co_return;
    }
    showFloatingMessage(context(), {.text = "Primary image updated"});
    reload();
  }

  Task<void> deleteImage(std::int64_t imageId) {
    auto asking = showDialog<bool>(context(), [](BuildContext& dialog) {
      return AlertDialog(
          "Delete Image", "Are you sure you want to delete this image?",
          {TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(false); }, .label = "Cancel"}),
           TextButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(true); }, .label = "Delete"})});
    });
    const auto confirmed = co_await asking;
    // An empty answer, from a dialog closed without either button, counts as no, just like Cancel;
    // nothing is deleted without an explicit true.
    if (!confirmed || !*confirmed) co_return;
    std::optional<std::string> failure;
    try {
      auto deleting = service()->deleteImage(id(), imageId);
      co_await deleting;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showError(*failure);
      co_return;
    }
    showFloatingMessage(context(), {.text = "Image deleted successfully"});
    reload();
  }

  // The dropdown works with positions, so the type is translated both ways: "primary" is position
  // 0 and "secondary" is position 1. The two mappings must agree with the order of the items.
  Node addCard(const theme::ThemeDescription& t) {
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column(
            {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
            {Text("Add New Image", {.style = t.textTheme.titleMedium}),
             Text("Images will be cropped as square", {.style = t.textTheme.bodySmall}),
             Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 4},
                    {Dropdown(
                         {.items = {{"Primary"}, {"Secondary"}},
                          .selected = imageType_ == "primary" ? 0 : 1,
                          .onChanged =
                              [this](int i) { setState([this, i] { imageType_ = i == 0 ? "primary" : "secondary"; }); },
                          .label = "Image Type"}),
                     Text("Select whether this is a primary or secondary image", {.style = t.textTheme.bodySmall})}),
             FilledButton({.action = [this] { return addImage(); },
                           .label = "Pick & Upload Image",
                           .busyLabel = "Uploading...",
                           .icon = "add_photo_alternate",
                           .fullWidth = true})}),
        .padding = EdgeInsets::all(16)});
  }

  // The broken-image icon serves two cases: an address that can't be resolved or is empty, where
  // no loading is tried, and an address that is tried but fails to load.
  Node picture(const theme::ThemeDescription& t, const marketplace::ProductImage& image) {
    Node broken = Center(Icon("broken_image", {.size = 48, .color = t.colorScheme.onSurfaceVariant}));
    const auto url = AppConfig::resolveImageUrl(image.url);
    if (!url || url->empty()) return broken;
    return Image(ImageSource::url(*url), {.fit = BoxFit::Cover, .error = broken});
  }

  Node tile(const theme::ThemeDescription& t, const marketplace::ProductImage& image) {
    const bool primary = image.primary;
    // May be empty. Such an image is still shown, but without buttons, since both requests need an
    // id to name it.
    const auto imageId = image.id;
    // A tile that isn't primary gets a strip of zero height in place of the badge, so the layout
    // below has a child either way.
    Node strip = primary ? Box({.padding = EdgeInsets::symmetric(8, 2),
                                .color = Color(kPrimaryGreen).withOpacity(0.2),
                                .radius = BorderRadius::all(4)},
                               Text("PRIMARY", {.style =
                                                    [&] {
                                                      TextStyle s = t.textTheme.labelSmall;
                                                      s.color = kPrimaryGreen;
                                                      s.fontWeight = 700;
                                                      return s;
                                                    }()}))
                         : SizedBox(std::nullopt, 0);
    std::vector<Node> buttons;
    // Both wait for each other; the grid is rebuilt when either ends.
    const std::string imageKey = imageId ? "product-image/" + std::to_string(*imageId) : std::string();
    // The primary image gets no star, as there is nothing to promote; it can still be deleted. The
    // id is copied into the action, because the image reference does not last until the press.
    if (imageId && !primary)
      buttons.push_back(IconButton({.action = [this, i = *imageId] { return setAsPrimary(i); },
                                    .icon = "star",
                                    .actionKey = imageKey,
                                    .tooltip = "Set as primary",
                                    .style = {.background = kStarAmber, .foreground = colors::white}}));
    if (imageId)
      buttons.push_back(IconButton({.action = [this, i = *imageId] { return deleteImage(i); },
                                    .icon = "delete",
                                    .actionKey = imageKey,
                                    .tooltip = "Delete",
                                    .style = {.background = kDeleteRed, .foreground = colors::white}}));
    // The picture takes the space the strip leaves, and the buttons lie on top of it in the
    // corner, so their number does not change the picture's size.
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Stack(
            {.fit = StackFit::Expand},
            {Column({.crossAxis = CrossAxisAlignment::Stretch},
                    {Expanded(Box({.clip = true}, picture(t, image))), Padding(EdgeInsets::all(8), Row({}, {strip}))}),
             Positioned({.top = 4, .right = 4}, Row({.spacing = 4}, std::move(buttons)))}),
        .padding = EdgeInsets::all(0)});
  }

  // Puts the upload card first, so it is offered whether or not there are images, followed by the
  // count and then either the empty notice or the grid.
  Node list(const theme::ThemeDescription& t, const std::vector<marketplace::ProductImage>& images) {
    std::vector<Node> rows = {
        addCard(t), Text("Product Images (" + std::to_string(images.size()) + ")", {.style = t.textTheme.titleMedium})};
    if (images.empty()) {
      rows.push_back(
          Padding(EdgeInsets::symmetric(0, 32),
                  Column({.crossAxis = CrossAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 8},
                         {Icon("image", {.size = 64, .color = t.colorScheme.onSurfaceVariant.withOpacity(0.5)}),
                          Text("No images yet", {.style = t.textTheme.titleSmall}),
                          Text("Add images to showcase your product", {.style = t.textTheme.bodySmall})})));
    } else {
      std::vector<Node> tiles;
      for (const auto& image : images) tiles.push_back(tile(t, image));
      // With the page limited to a width of 720 below and a gap of 16 between the columns, a tile
      // is at most (720 - 16) / 2 = 352 wide.
      rows.push_back(Grid({.crossAxisCount = 2, .childAspectRatio = 0.8, .mainAxisSpacing = 16, .crossAxisSpacing = 16},
                          std::move(tiles)));
    }
    // Two columns at most this wide: tiles stay of a size one takes in at a glance.
    return ScrollView(make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                        std::move(rows)),
        .maxWidth = 720}));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    // Watched and not just read: this is what makes reload() show up on the page after a change.
    const auto images = ref.watch(productImagesProvider(id()));
    // The back arrow and the "Done" button lead to the same product page; changes are sent as they
    // are made, so leaving has nothing to save. In the data callback the parameter hides the
    // method of the same name, hence this->list.
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Product Images",
              .leading = widgets::appBarBackButton(context, marketplace::paths::productRoute(id())),
              .actions = {IconButton(
                  {.onPressed = [this] { widgets::popOrGo(this->context(), marketplace::paths::productRoute(id())); },
                   .icon = "check",
                   .tooltip = "Done"})}}),
         .body = widgets::asyncValueView(
             images,
             {.loadingMessage = "Loading images...",
              .onRetry = [this] { reload(); },
              .errorText = [](std::exception_ptr) { return std::string("Failed to load images"); }},
             [&](const std::vector<marketplace::ProductImage>& list) { return this->list(t, list); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> ProductImagesPage::createState() const { return std::make_unique<ProductImagesPageState>(); }

}  // namespace hub::seller_tools
