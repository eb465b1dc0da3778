#include "app/developer_screens.h"

#include "core/theme/app_theme_scope.h"
#include "engine/ui/component.h"
#include "shared/kit_gallery/kit_gallery_page.h"

namespace hub {

engine::Node developerScreenFor(const std::vector<std::string>& arguments) {
  if (arguments.empty() || arguments.front() != widgets::kKitGalleryRoute) return {};
  // In the app's current theme only: the GTK renderer styles the whole window
  // with one theme's sheet, so two themes side by side do not both show true.
  return engine::Builder([](engine::BuildContext& context) -> engine::Node {
    return engine::make<widgets::KitGalleryPage>(theme::themeOf(context).brightness);
  });
}

}  // namespace hub
