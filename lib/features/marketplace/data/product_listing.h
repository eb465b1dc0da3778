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
#include "features/marketplace/data/product_record.h"

namespace hub::marketplace {

struct ListingText {
  std::string name, description, price, quantity, unit, minOrder = "1.0";
};

struct ListingNumbers {
  DecimalAmount price;
  double quantity = 0, minOrder = 0;
};

// What the number fields say of a value of 0 or below: nothing of it is
// stored or sent.
inline constexpr const char* kPriceNotAboveZero = "Enter a price above 0";
inline constexpr const char* kQuantityNotAboveZero = "Enter a quantity above 0";
inline constexpr const char* kMinOrderNotAboveZero = "Enter a minimum order above 0";

// The three numbers, or std::invalid_argument naming the field (a price
// beyond DecimalAmount's range: "Amount is too large"; one of 0 or below:
// its k…NotAboveZero message).
ListingNumbers listingNumbers(const ListingText& text);

// The form as its bodies send it (ListingForm::createBody, editBody); throws
// as listingNumbers does.
ListingForm listingForm(const ListingText& text, std::optional<std::int64_t> farmId,
                        std::vector<std::int64_t> pickupLocationIds);

// The image attachment of a new listing.
nlohmann::json imageAttachBody(std::int64_t productId, const std::string& url, bool primary, int displayOrder);

// The form filled from a product record: numbers in the text they came in,
// "0" for a missing price or quantity and "1.0" for a missing minimum.
ListingText listingTextOf(const nlohmann::json& product);
// The ids of the product's "pickup_locations", in their order.
std::vector<std::int64_t> pickupLocationIdsOf(const nlohmann::json& product);

}  // namespace hub::marketplace
