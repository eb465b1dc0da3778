#pragma once
// EngineImageLoader: the renderer's URL pictures through a NetworkImageLoader
// (its token rule, redirects, time-outs, size caps and cache).

#include <cstddef>
#include <optional>
#include <string>

#include "engine/ui/image_loader.h"
#include "platform/images/network_image_loader.h"

namespace platform::images {

class EngineImageLoader final : public engine::ImageLoader {
 public:
  explicit EngineImageLoader(std::size_t capacityBytes = 64u << 20,
                             std::optional<AuthorisedOrigin> authorised = std::nullopt)
      : network_(capacityBytes, std::move(authorised)) {}

  engine::Task<engine::ImageBytes> load(std::string url) override { return network_.loadBytes(std::move(url)); }
  NetworkImageLoader& network() { return network_; }

 private:
  NetworkImageLoader network_;
};

}  // namespace platform::images
