#include "features/seller_tools/data/listing_farm.h"

#include "platform/json/json_values.h"

namespace hub::seller_tools {

std::string listingFarmName(const nlohmann::json& farm) {
  auto it = farm.find("name");
  if (it != farm.end())
    if (auto name = platform::asString(*it)) return *name;
  return "Unnamed Farm";
}

}  // namespace hub::seller_tools
