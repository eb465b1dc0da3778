#pragma once
// A developer page that shows every kit component, in the light theme, the
// dark theme, or both side by side. Tests mount it directly; the application
// routes to it only in developer builds.

#include <optional>

#include "core/theme/brightness.h"
#include "engine/ui/ui.h"

namespace hub::widgets {

inline constexpr const char* kKitGalleryRoute = "/dev/kit-gallery";

class KitGalleryPage final : public engine::StatelessComponent {
 public:
  // Absent: both themes side by side.
  explicit KitGalleryPage(std::optional<theme::Brightness> only = std::nullopt) : only(only) {}
  std::optional<theme::Brightness> only;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
