/*
 * Checks the profile form's text and converts it into the JSON body sent to the server. Counts
 * become integers and prices DecimalAmount values, and text that cannot be converted throws
 * std::invalid_argument before a body exists. countProblem applies the same test as the count
 * conversion but returns a message instead of throwing.
 */
#include "features/farms/data/farm_profile_values.h"

#include <stdexcept>

#include "core/utils/text.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::farms {

using nlohmann::json;

namespace {

json textOrNull(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

json price(const std::string& text) {
  auto value = parseOptionalPrice(text);
  return value ? value->toJson() : json(nullptr);
}

// An empty field counts as 0, and blanks around a number are ignored: " 12 " gives 12, while "-3"
// throws.
std::int64_t count(const std::string& text) {
  if (text.empty()) return 0;
  auto value = platform::parseInteger(text, platform::Blanks::Trim);
  if (!value || *value < 0) throw std::invalid_argument("Invalid count");
  return *value;
}

}  // namespace

std::string priceFieldText(const json* value) {
  if (!value || value->is_null()) return "";
  return platform::textAsReceived(*value);
}

std::optional<DecimalAmount> parseOptionalPrice(const std::string& text) {
  const std::string t = trim(text);
  if (t.empty()) return std::nullopt;
  // Tested before parsing, so that an oversized amount gets its own message and not the one for an
  // invalid number.
  if (DecimalAmount::tooLarge(t)) throw std::invalid_argument(kAmountTooLargeMessage);
  auto value = DecimalAmount::parse(t);
  if (!value) throw std::invalid_argument("Invalid number: " + t);
  return value;
}

std::optional<std::string> countProblem(const std::string& text) {
  if (text.empty()) return std::nullopt;
  auto value = platform::parseInteger(text, platform::Blanks::Trim);
  if (!value || *value < 0) return "Invalid count";
  return std::nullopt;
}

json farmProfileBody(const FarmProfileForm& f) {
  return {{"farm_type", f.farmType},
          {"production_focus", f.productionFocus},
          {"initial_male_count", count(f.maleCount)},
          {"initial_female_count", count(f.femaleCount)},
          {"country", textOrNull(f.country)},
          {"region", textOrNull(f.region)},
          {"district", textOrNull(f.district)},
          {"default_egg_price_s_mwk", price(f.priceS)},
          {"default_egg_price_m_mwk", price(f.priceM)},
          {"default_egg_price_l_mwk", price(f.priceL)},
          {"default_egg_price_xl_mwk", price(f.priceXl)}};
}

// Goes through the body and back, so the result shows what was sent and not what was typed: an
// empty count comes back as "0".
FarmProfile sentFarmProfile(const FarmProfileForm& form) { return FarmProfile::fromJson(farmProfileBody(form)); }

}  // namespace hub::farms
