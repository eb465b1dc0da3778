#pragma once
// ProductImage: one image record of a listing, as the image manager shows it.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::marketplace {

struct ProductImage {
  std::optional<std::int64_t> id;  // none: shown, never changed
  std::optional<std::string> url;  // "image_url" when a text
  bool primary = false;            // "image_type" "primary"

  static ProductImage fromJson(const nlohmann::json& record);
  bool operator==(const ProductImage&) const = default;
};

}  // namespace hub::marketplace
