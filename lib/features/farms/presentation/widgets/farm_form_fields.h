#pragma once
// The fields both farm forms share, from "Farm Name *" to "Total Area
// (acres)", and the controllers behind them (owned by the page's state).

#include <vector>

#include "engine/ui/ui.h"
#include "features/farms/data/farm_form_values.h"

namespace hub::farms {

struct FarmFormControllers {
  engine::TextEditingController name, description, location, latitude, longitude, totalArea;

  FarmFormText text() const;
};

std::vector<engine::Node> farmFormFields(FarmFormControllers& fields);

}  // namespace hub::farms
