#pragma once
// The slot of an area whose pages are not part of the application yet: the
// kit's empty state naming the area, so the shell around it is complete.

#include <string>

#include "engine/ui/ui.h"

namespace hub::home {

class AreaPlaceholder final : public engine::StatelessComponent {
 public:
  AreaPlaceholder(std::string icon, std::string area) : icon(std::move(icon)), area(std::move(area)) {}
  std::string icon;
  std::string area;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::home
