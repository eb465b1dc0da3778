#pragma once
// EditableFarm: a farm as the edit form takes it from GET
// "/farmers/farms/<farm>". The fields keep the text form they arrived in (a
// total area of 40 reads "40", a latitude of -15.4 "-15.4"); a missing or
// null field is empty. The status and the logo's address go back unchanged.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "features/farms/data/farm_form_values.h"

namespace hub::farms {

struct EditableFarm {
  FarmFormText text;
  std::optional<std::string> status;   // a number or a flag in its text form
  std::optional<std::string> logoUrl;  // none for null

  // Throws platform::JsonFieldError for an answer that is not an object.
  static EditableFarm fromJson(const nlohmann::json& farm);
  nlohmann::json toJson() const;
};

}  // namespace hub::farms
