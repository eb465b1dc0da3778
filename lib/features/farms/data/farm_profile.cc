/*
 * Converts a farm's production profile between its JSON object and the text the form edits.
 * Reading keeps counts and prices as text, and writing puts that same text back under the same
 * keys, so a profile written by toJson can be read again by fromJson. The two key lists have to
 * stay in step.
 */
#include "features/farms/data/farm_profile.h"

#include "features/farms/data/farm_profile_values.h"
#include "platform/json/json_fields.h"

namespace hub::farms {
namespace {

// Keeps a count of 0 apart from no count: 0 reads as "0", while a missing or null member gives
// none.
std::optional<std::string> countAsReceived(const nlohmann::json& profile, const char* key) {
  const nlohmann::json* value = platform::member(profile, key);
  if (!value || value->is_null()) return std::nullopt;
  return platform::textAsReceived(*value);
}

}  // namespace

// Type, focus and counts stay optional, whereas place names and prices fall back to an empty
// string, so for those a null and an empty text can no longer be told apart.
FarmProfile FarmProfile::fromJson(const nlohmann::json& profile) {
  // Texts read as the form always has: a number or a flag in its text form.
  return {.farmType = platform::stringAt(profile, "farm_type"),
          .productionFocus = platform::stringAt(profile, "production_focus"),
          .initialMaleCount = countAsReceived(profile, "initial_male_count"),
          .initialFemaleCount = countAsReceived(profile, "initial_female_count"),
          .country = platform::stringAt(profile, "country").value_or(""),
          .region = platform::stringAt(profile, "region").value_or(""),
          .district = platform::stringAt(profile, "district").value_or(""),
          .priceS = priceFieldText(platform::member(profile, "default_egg_price_s_mwk")),
          .priceM = priceFieldText(platform::member(profile, "default_egg_price_m_mwk")),
          .priceL = priceFieldText(platform::member(profile, "default_egg_price_l_mwk")),
          .priceXl = priceFieldText(platform::member(profile, "default_egg_price_xl_mwk"))};
}

// Empty place names and prices go out as null, which fromJson reads back as empty. Counts and
// prices are written as strings, so a count that arrived as 12 leaves as "12"; the body for the
// server, with numeric counts, is built by farmProfileBody instead.
nlohmann::json FarmProfile::toJson() const {
  auto textOrNull = [](const std::string& t) { return t.empty() ? nlohmann::json(nullptr) : nlohmann::json(t); };
  return {{"farm_type", platform::orNull(farmType)},
          {"production_focus", platform::orNull(productionFocus)},
          {"initial_male_count", platform::orNull(initialMaleCount)},
          {"initial_female_count", platform::orNull(initialFemaleCount)},
          {"country", textOrNull(country)},
          {"region", textOrNull(region)},
          {"district", textOrNull(district)},
          {"default_egg_price_s_mwk", textOrNull(priceS)},
          {"default_egg_price_m_mwk", textOrNull(priceM)},
          {"default_egg_price_l_mwk", textOrNull(priceL)},
          {"default_egg_price_xl_mwk", textOrNull(priceXl)}};
}

}  // namespace hub::farms
