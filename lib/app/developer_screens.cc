#include "app/developer_screens.h"

#include "shared/widgets/kit_gallery_page.h"

namespace hub {

engine::Node developerScreenFor(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && arguments.front() == widgets::kKitGalleryRoute)
    return engine::make<widgets::KitGalleryPage>();
  return {};
}

}  // namespace hub
