#pragma once
// FarmsPage: the home shell's Farms tab, the farm list in its in-shell form.

#include "engine/ui/ui.h"

namespace hub::home {

class FarmsPage final : public engine::StatelessComponent {
 public:
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::home
