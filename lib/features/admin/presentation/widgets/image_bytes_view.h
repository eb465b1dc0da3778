#pragma once
// A downloaded document or photo shown from its bytes: decoded in memory
// within the pixel limit of platform/images, never written to disk, and the
// console's viewer frame around it (a title bar with a close button).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::admin {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The image's size in pixels; none when it does not decode (or is over the pixel limit).
std::optional<engine::Size> decodedImageSize(const std::vector<std::uint8_t>& bytes);
// The image scaled to fit a window of `window`, its proportions kept (never enlarged).
engine::Node fittedImage(SharedBytes bytes, engine::Size image, engine::Size window);
// The viewer dialog's frame: `title`, a close button, then `body`.
engine::Node imageViewerFrame(engine::BuildContext& dialog, const std::string& title, engine::Node body);

}  // namespace hub::admin
