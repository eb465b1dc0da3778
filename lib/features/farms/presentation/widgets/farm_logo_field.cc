/*
 * Lets the user pick a farm logo, checks and uploads it at once, and tells the parent widget about
 * the result. pickLogo runs the dialog, the check and then upload; build and preview draw from the
 * four fields that these steps set. The parent hears through two callbacks: one carries the logo's
 * address, the other the path of a file that is chosen but not yet uploaded. The preview and the
 * buttons share one action key, which ties them to the same running pick.
 */
#include "features/farms/presentation/widgets/farm_logo_field.h"

#include "core/config/app_config.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/image_picker_util.h"
#include "core/utils/upload_file_check.h"
#include "engine/async/uncaught.h"
#include "features/farms/data/farm_service.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farms {

using namespace engine;

namespace {

constexpr Color kLogoOrange{0xFFFF7A00};
// Used for the box and for the image inside it, so a picture fills the frame exactly.
constexpr double kPreviewSize = 120;
// A pick (the source dialog, the file's check and its upload) runs alone:
// the preview and both buttons wait for it.
constexpr const char* kPickKey = "farms/logo-pick";

class FarmLogoFieldState final : public platform::ConsumerState<FarmLogoField> {
 public:
  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    const auto display = displayUrl();
    const bool hasLogo = uploadedUrl_ || widget().props.initialUrl || picked_;
    auto pick = [this] { return pickLogo(); };
    const std::string pickLabel = hasLogo ? "Change logo" : "Add logo";
    std::vector<Node> buttons = {
        TextButton({.action = pick, .label = pickLabel, .icon = "add_a_photo", .actionKey = kPickKey})};
    // Testing picked_ as well covers an image whose upload failed: it has no address to display,
    // yet it can still be taken back.
    if (display || picked_)
      buttons.push_back(TextButton({.onPressed = [this] { remove(); }, .label = "Remove", .actionKey = kPickKey}));
    std::vector<Node> rows = {
        Row({.spacing = 8},
            {Icon("image", {.color = kLogoOrange}), Text("Farm logo", {.style = t.textTheme.titleSmall})}),
        Text("Square logo shown on invoices (optional). Same upload as product photos.",
             {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})}),
        // The preview does what the button under it does, and is named so.
        Gesture(
            {.action = pick, .actionKey = kPickKey, .cursor = MouseCursor::Pointer, .semantics = {.label = pickLabel}},
            Box({.width = kPreviewSize,
                 .height = kPreviewSize,
                 .alignment = Alignment::center(),
                 .color = kLogoOrange.withOpacity(0.08),
                 .radius = BorderRadius::all(12),
                 .clip = true},
                make<ActionKeyBuilder>(kPickKey, [this](BuildContext&, bool picking) { return preview(picking); })))};
    if (problem_)
      rows.push_back(Text(*problem_, {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.error})}));
    rows.push_back(Row({.spacing = 8}, std::move(buttons)));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 12}, std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

 private:
  // A fresh upload takes precedence over the address the parent passed in, which may still be the
  // old logo.
  std::optional<std::string> displayUrl() const { return uploadedUrl_ ? uploadedUrl_ : widget().props.initialUrl; }

  Node placeholder() const { return Icon("agriculture", {.size = 48, .color = kLogoOrange}); }

  // While a pick runs, an image taken and not yet uploaded is going up.
  Node preview(bool picking) const {
    // Once uploadedUrl_ is set, or the pick has ended with a failed upload, the spinner gives way
    // to the picture.
    if ((picking && picked_ && !uploadedUrl_) || (picked_ && !pickedBytes_))
      return Center(CircularProgress(std::nullopt, 24));
    // The local bytes come before any address, so the picked image shows without a download, even
    // when its upload failed.
    if (picked_ && pickedBytes_ && !pickedBytes_->empty())
      return Image(ImageSource::fromBytes(pickedBytes_),
                   {.width = kPreviewSize, .height = kPreviewSize, .fit = BoxFit::Cover});
    // Without an address to resolve, the icon stands in; the same icon covers the time the image
    // loads and a failed download.
    auto url = AppConfig::resolveImageUrl(displayUrl());
    if (!url) return placeholder();
    return Image(ImageSource::url(*url), {.width = kPreviewSize,
                                          .height = kPreviewSize,
                                          .fit = BoxFit::Cover,
                                          .placeholder = placeholder(),
                                          .error = placeholder()});
  }

  // Both callbacks are optional, so they are tested before the call.
  void report(const std::optional<std::string>& url) {
    if (widget().props.onChanged) widget().props.onChanged(url);
  }
  void reportPending(const std::optional<std::string>& file) {
    if (widget().props.onPendingFile) widget().props.onPendingFile(file);
  }

  Task<void> pickLogo() {
    auto picking = ImagePickerUtil::showImageSourceDialog(context());
    std::optional<PickedImage> image = co_await picking;
    // A cancelled dialog leaves the earlier logo, its pending state and any message as they were.
    if (!image) co_return;
    // A file that is not an image is refused here, with the reason under the
    // preview, and never sent.
    std::optional<std::string> problem;
    std::vector<std::uint8_t> bytes;
    try {
      auto checking = checkUploadFile(image->path, UploadKinds::imagesOnly);
      // The check hands back the file's bytes, which serve the preview, and throws when it refuses
      // the file.
      bytes = co_await checking;
    } catch (...) {
      problem = describeException(std::current_exception());
    }
    if (problem) {
      // Only the message changes here: a logo picked earlier stays in place and the parent is told
      // nothing.
      setState([&] { problem_ = problem; });
      co_return;
    }
    // The new image and its bytes replace the old ones in one step. The earlier address must go
    // too, as it belongs to the previous picture and would hide the fact that this one is not
    // uploaded yet.
    setState([&] {
      problem_.reset();
      picked_ = image;
      pickedBytes_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
      uploadedUrl_.reset();
    });
    // Reported before the upload starts, so the parent already knows the file if the upload fails.
    reportPending(image->path);
    auto uploading = upload(image->path);
    // Waiting here keeps the pick running until the upload ends; a detached upload would free the
    // buttons too early.
    co_await uploading;
  }

  Task<void> upload(std::string path) {
    std::optional<std::string> url, failure;
    try {
      auto service = ref().read(farmServiceProvider);
      auto sending = service->uploadLogo(path);
      url = co_await sending;
    } catch (...) {
      failure = describeException(std::current_exception());
    }
    if (url) setState([&] { uploadedUrl_ = url; });
    if (failure) {
      showFloatingMessage(context(), {.text = "Logo upload failed: " + *failure});
      // Returns without clearing the pending file: the picture stays in the preview and the parent
      // keeps its path.
      co_return;
    }
    // Reached after a successful upload. The pending file is withdrawn first, then the new address
    // is handed over.
    reportPending(std::nullopt);
    report(url);
  }

  // Clears the local state and reports both "no pending file" and "no logo" to the parent. The
  // service is not called, so storing the removal is up to the parent.
  void remove() {
    setState([this] {
      picked_.reset();
      pickedBytes_.reset();
      uploadedUrl_.reset();
      problem_.reset();
    });
    reportPending(std::nullopt);
    report(std::nullopt);
  }

  std::optional<PickedImage> picked_;
  // Set and cleared together with picked_. The bytes are shared and constant, so handing them to
  // the image on a rebuild does not copy them.
  std::shared_ptr<const std::vector<std::uint8_t>> pickedBytes_;
  // Empty while picked_ is set means that the picked image has not been uploaded.
  std::optional<std::string> uploadedUrl_;
  // Holds the reason a file was refused by the check; a failed upload shows a floating message
  // instead.
  std::optional<std::string> problem_;
};

}  // namespace

std::unique_ptr<StateBase> FarmLogoField::createState() const { return std::make_unique<FarmLogoFieldState>(); }

}  // namespace hub::farms
