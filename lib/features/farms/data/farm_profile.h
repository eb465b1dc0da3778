#pragma once
// FarmProfile: a farm's production profile as the profile form takes it from
// GET "/farmers/farms/<farm>/profile". Counts and prices keep the text form
// they arrived in (95.50 sent as "95.50" stays so), texts read a number or a
// flag in its text form; a missing or null member is none or empty.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::farms {

struct FarmProfile {
  std::optional<std::string> farmType, productionFocus;
  std::optional<std::string> initialMaleCount, initialFemaleCount;
  std::string country, region, district;
  std::string priceS, priceM, priceL, priceXl;

  // Lenient: an answer that is not an object reads as an empty profile.
  static FarmProfile fromJson(const nlohmann::json& profile);
  nlohmann::json toJson() const;
};

}  // namespace hub::farms
