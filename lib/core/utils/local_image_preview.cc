/*
 * Builds an image node from a file path; Cover keeps the proportions and crops what exceeds the
 * box.
 */
#include "core/utils/local_image_preview.h"

#include "engine/ui/ui.h"

namespace hub {

engine::Node localImagePreview(const std::string& path, std::optional<double> width, std::optional<double> height) {
  return engine::Image(engine::ImageSource::file(path),
                       {.width = width, .height = height, .fit = engine::BoxFit::Cover});
}

}  // namespace hub
