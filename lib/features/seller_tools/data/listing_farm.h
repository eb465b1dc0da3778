#pragma once
// The listing forms' records: a farm of the seller's farm list, the seller's
// pickup locations and a new one, and a listing as the edit form is filled
// from it. Only an integer id is kept; texts are taken as sent.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/marketplace/data/product_listing.h"

namespace hub::marketplace {
class MarketplaceSellerService;
class ProductListingService;
}  // namespace hub::marketplace

namespace hub::seller_tools {

// A text as the pickup tiles show it: itself unless empty, else `fallback`.
std::string pickupText(const std::optional<std::string>& text, const std::string& fallback);

struct ListingFarm {
  std::optional<std::int64_t> id;
  std::optional<std::string> name, location;  // texts (numbers as sent); none otherwise
  static ListingFarm fromJson(const nlohmann::json& farm);
  // The farm's "name" when it is text, else "Unnamed Farm".
  std::string listingName() const { return name.value_or("Unnamed Farm"); }
};

struct PickupLocation {
  std::optional<std::int64_t> id;
  bool active = true;  // `is_active` anything but false
  std::optional<std::string> label, address;
  static PickupLocation fromJson(const nlohmann::json& location);
};

// A new location: label and address trimmed, instructions only when they
// are not blank.
struct PickupLocationDraft {
  std::string label, address, instructions;
  // None when the label or the address is blank.
  static std::optional<PickupLocationDraft> of(const std::string& label, const std::string& address,
                                               const std::string& instructions);
  nlohmann::json toJson() const;
};

// What the edit form is filled from: the texts (listingTextOf), the farm
// (an integer `farm_id`) and the ids of its pickup locations.
struct ListingEdit {
  marketplace::ListingText text;
  std::optional<std::int64_t> farmId;
  std::vector<std::int64_t> pickupLocationIds;
  static ListingEdit fromJson(const nlohmann::json& product);
};

// The farm whose address the tile offers: the chosen one, else the only one.
const ListingFarm* farmForDefault(const std::vector<ListingFarm>& farms, std::optional<std::int64_t> chosen);
// The locations a listing may use.
std::vector<PickupLocation> activePickupLocations(const std::vector<PickupLocation>& locations);

engine::Task<std::vector<ListingFarm>> listingFarms(std::shared_ptr<marketplace::ProductListingService> service,
                                                    bool administrator = false);
engine::Task<ListingEdit> editableListing(std::shared_ptr<marketplace::ProductListingService> service,
                                          std::int64_t productId);
engine::Task<std::vector<PickupLocation>> pickupLocations(
    std::shared_ptr<marketplace::MarketplaceSellerService> service);
engine::Task<void> createPickupLocation(std::shared_ptr<marketplace::MarketplaceSellerService> service,
                                        PickupLocationDraft draft);

}  // namespace hub::seller_tools
