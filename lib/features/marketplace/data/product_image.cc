/*
 * Reads one image record; an "image_type" that is missing or anything but exactly "primary" makes
 * the image a secondary one.
 */
#include "features/marketplace/data/product_image.h"

#include "platform/json/json_values.h"

namespace hub::marketplace {

ProductImage ProductImage::fromJson(const nlohmann::json& record) {
  return {.id = platform::intAt(record, "id"),
          .url = platform::stringAt(record, "image_url"),
          .primary = platform::stringAt(record, "image_type") == std::optional<std::string>("primary")};
}

}  // namespace hub::marketplace
