#pragma once
// ProductDetails: one listing as its detail page shows it, with the buyer
// ratings' summary and the share text. Each member keeps the rule the page
// had for a missing or odd value: texts as sent, the price chip's own
// format, the minimum "1.0" when none is given.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "features/credit_score/data/credit_summary.h"

namespace hub::marketplace {

struct ProductDetails {
  std::optional<std::int64_t> id;        // none unless an integer
  std::optional<std::int64_t> farmerId;  // an integer, or a text holding one
  std::optional<std::string> name;       // as sent; none when missing or null
  std::optional<std::string> description;
  std::string unit;
  std::string priceText;                      // detailPriceText
  std::optional<std::string> priceAsSent;     // none when missing or null
  std::optional<DecimalAmount> pricePerUnit;  // 0 unless a JSON number; none beyond the range
  std::string quantityText;                   // as sent; "" when missing
  bool available = false;                     // active with stock above 0
  bool organicCertified = false;
  std::string minimumText = "1.0";  // as sent
  double minimumQuantity = 1;
  std::optional<std::string> categoryName;
  std::optional<std::string> harvestDate, expiryDate;  // "" when sent as null
  bool hasFarm = false;                                // a `farm_id` that is not null
  std::optional<std::int64_t> farmId;                  // …and an integer
  std::vector<std::string> imageUrls;                  // productImageUrls

  struct Seller {
    std::optional<std::string> name, fullName;
    std::optional<std::string> profileImageUrl;
    std::optional<std::string> email;
    bool verified = false;
    bool highlighted = false;
    std::optional<credit_score::CreditSummary> credit;  // when `farmer_credit` is an object
  } seller;

  // Reads any object; throws platform::JsonFieldError for anything else.
  static ProductDetails fromJson(const nlohmann::json& product);
};

// The buyer ratings of a listing: shown when `count` is above 0.
struct RatingsSummary {
  double count = 0;
  std::string averageText, countText;  // as sent
  static RatingsSummary fromJson(const nlohmann::json& summary);
};

// The listing's image paths as sent: image records with the primary first,
// then by `display_order` (missing counts as 0); `images` when the records
// give none.
std::vector<std::string> productImageUrls(const nlohmann::json& product);

// The price as the chip writes it: a real with two decimals, an integer as
// it is ("0.00" when missing).
std::string detailPriceText(const nlohmann::json& product);

// The text a share copies: "<title> — <price> <unit>" and the deep link on
// the next line (the listing's route when the answer has none).
std::string productShareText(const nlohmann::json& info, std::int64_t productId);

}  // namespace hub::marketplace
