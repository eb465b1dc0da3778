/*
 * Turns a farm answer into the edit form's texts and back into JSON. Reading passes the six form
 * fields through one helper that flattens missing and null to empty text, and toJson turns empty
 * text back into null for all of them except the name. Since the form holds only texts, a total
 * area received as the number 40 is written back as the string "40".
 */
#include "features/farms/data/editable_farm.h"

#include "platform/json/json_fields.h"

namespace hub::farms {
namespace {

// The member in the text form it arrived in; "" when missing or null.
std::string fieldAsReceived(const nlohmann::json& farm, const char* key) {
  const nlohmann::json* value = platform::member(farm, key);
  return value && !value->is_null() ? platform::textAsReceived(*value) : "";
}

}  // namespace

EditableFarm EditableFarm::fromJson(const nlohmann::json& farm) {
  platform::requireObject(farm, "farm");
  EditableFarm out;
  out.text = {.name = fieldAsReceived(farm, "name"),
              .description = fieldAsReceived(farm, "description"),
              .location = fieldAsReceived(farm, "location"),
              .latitude = fieldAsReceived(farm, "latitude"),
              .longitude = fieldAsReceived(farm, "longitude"),
              .totalArea = fieldAsReceived(farm, "total_area")};
  out.status = platform::stringAt(farm, "status");
  // A null address counts as no logo; without this check it would go through the text conversion
  // like a real value.
  if (const nlohmann::json* logo = platform::member(farm, "logo_url"); logo && !logo->is_null())
    out.logoUrl = platform::textAsReceived(*logo);
  return out;
}

nlohmann::json EditableFarm::toJson() const {
  // An empty location becomes null here, while an empty name stays "".
  auto textOrNull = [](const std::string& t) { return t.empty() ? nlohmann::json(nullptr) : nlohmann::json(t); };
  return {{"name", text.name},
          {"description", textOrNull(text.description)},
          {"location", textOrNull(text.location)},
          {"latitude", textOrNull(text.latitude)},
          {"longitude", textOrNull(text.longitude)},
          {"total_area", textOrNull(text.totalArea)},
          {"status", platform::orNull(status)},
          {"logo_url", platform::orNull(logoUrl)}};
}

}  // namespace hub::farms
