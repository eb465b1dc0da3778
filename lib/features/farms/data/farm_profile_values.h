#pragma once
// The production profile form's conversions: counts and default egg prices
// between the profile object and the fields' text.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "features/farms/data/farm_profile.h"

namespace hub::farms {

// A price value as field text: "" for none, else as received (120.0 reads
// "120.0", the text "95.50" stays "95.50").
std::string priceFieldText(const nlohmann::json* value);
// A price field: surrounding blanks removed, empty gives none. Throws
// std::invalid_argument ("Invalid number: " + the text) otherwise, or
// ("Amount is too large") beyond DecimalAmount's range.
std::optional<DecimalAmount> parseOptionalPrice(const std::string& text);
// "Invalid count" for a non-empty text that is not a whole number of 0 or more.
std::optional<std::string> countProblem(const std::string& text);

struct FarmProfileForm {
  std::string farmType, productionFocus;
  std::string maleCount, femaleCount;
  std::string country, region, district;
  std::string priceS, priceM, priceL, priceXl;
};

// The POST or PUT body; counts empty → 0, empty texts → null (blanks are sent
// as typed). Throws like parseOptionalPrice for a price that is not a number.
nlohmann::json farmProfileBody(const FarmProfileForm& form);
// The profile that body describes (what the farm holds once it is saved);
// throws as farmProfileBody does.
FarmProfile sentFarmProfile(const FarmProfileForm& form);

}  // namespace hub::farms
