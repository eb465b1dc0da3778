#pragma once
// How the listing forms name a farm of the seller's farm list.

#include <string>

#include <nlohmann/json.hpp>

namespace hub::seller_tools {

// The farm's "name" when it is text, else "Unnamed Farm".
std::string listingFarmName(const nlohmann::json& farm);

}  // namespace hub::seller_tools
