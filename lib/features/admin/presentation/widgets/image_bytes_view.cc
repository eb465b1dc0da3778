/*
 * Measures image bytes and lays them out for a viewer dialog. The size found by decodedImageSize
 * is what fittedImage scales by, and imageViewerFrame puts a title row above the body it is given.
 */
#include "features/admin/presentation/widgets/image_bytes_view.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"
#include "platform/images/image.h"

namespace hub::admin {

using namespace engine;

std::optional<Size> decodedImageSize(const std::vector<std::uint8_t>& bytes) {
  try {
    // Decoding can fail in two ways, with an invalid image or with an exception; both end as none.
    const auto image = platform::images::Image::decode(bytes);
    if (!image.valid()) return std::nullopt;
    return Size{double(image.width()), double(image.height())};
  } catch (...) {
    return std::nullopt;
  }
}

Node fittedImage(SharedBytes bytes, Size image, Size window) {
  // The smallest factor wins, capped at 1. A 2000 by 1000 image in a 1000 by 800 window gives
  // 0.425 for the width and 0.6 for the height, so it is drawn 850 by 425. Both sides of the image
  // are divisors and must not be zero.
  const double scale = std::min({1.0, window.width * 0.85 / image.width, window.height * 0.75 / image.height});
  return Center(Image(ImageSource::fromBytes(std::move(bytes)),
                      {.width = image.width * scale, .height = image.height * scale, .fit = BoxFit::Contain}));
}

// The frame may take 90 percent of the window each way, more than the 85 by 75 percent of
// fittedImage, which leaves height for the title row.
Node imageViewerFrame(BuildContext& dialog, const std::string& title, Node body) {
  const auto& th = theme::themeOf(dialog);
  const Size window = WindowMetrics::sizeOf(dialog);
  return Dialog(
      {.child = Box(
           {.maxWidth = window.width * 0.9, .maxHeight = window.height * 0.9},
           Column(
               {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
               {Row({Padding(EdgeInsets::ltrb(16, 0, 0, 0), Text(title, {.style = th.textTheme.titleMedium})), Spacer(),
                     IconButton({.onPressed = [&dialog] { Navigator::of(dialog).pop(); },
                                 .icon = "close",
                                 .tooltip = "Close"})}),
                Flexible(std::move(body))})),
       .maxWidth = window.width * 0.9});
}

}  // namespace hub::admin
