#pragma once
// What the listing forms send: the six text fields as typed, read into the
// create and update bodies. Required fields are refused only when empty;
// a number field that is no number stops the save with a message naming it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::marketplace {

struct ListingText {
  std::string name, description, price, quantity, unit, minOrder = "1.0";
};

struct ListingNumbers {
  DecimalAmount price;
  double quantity = 0, minOrder = 0;
};

// The three numbers, or std::invalid_argument naming the field (a price
// beyond DecimalAmount's range: "Amount is too large").
ListingNumbers listingNumbers(const ListingText& text);

// POST "/marketplace/products": farm_id and pickup_location_ids only when set.
nlohmann::json createListingBody(const ListingText& text, std::optional<std::int64_t> farmId,
                                 const std::vector<std::int64_t>& pickupLocationIds);
// PUT of an edit: every key, farm_id null and [] when none.
nlohmann::json updateListingBody(const ListingText& text, std::optional<std::int64_t> farmId,
                                 const std::vector<std::int64_t>& pickupLocationIds);

// The image attachment of a new listing.
nlohmann::json imageAttachBody(std::int64_t productId, const std::string& url, bool primary, int displayOrder);

// The form filled from a product record: numbers in the text they came in,
// "0" for a missing price or quantity and "1.0" for a missing minimum.
ListingText listingTextOf(const nlohmann::json& product);
// The ids of the product's "pickup_locations", in their order.
std::vector<std::int64_t> pickupLocationIdsOf(const nlohmann::json& product);

}  // namespace hub::marketplace
