#include "core/images/app_image_loader.h"

#include "core/config/app_config.h"
#include "core/storage/token_storage.h"
#include "platform/images/engine_image_loader.h"

namespace hub {

namespace {

platform::images::EngineImageLoader& appLoader() {
  // Kept to the process's end: pictures may still be loading while it exits.
  static auto* loader = new platform::images::EngineImageLoader(
      64u << 20, platform::images::AuthorisedOrigin{.origin = [] { return AppConfig::runtimeBaseUrl(); },
                                                    .token = [] { return TokenStorage::getAccessToken(); }});
  return *loader;
}

}  // namespace

void installAppImageLoader() {
  auto& loader = appLoader();
  loader.network().clear();
  engine::ImageLoader::setCurrent(&loader);
}

}  // namespace hub
