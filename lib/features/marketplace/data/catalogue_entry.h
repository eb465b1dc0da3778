#pragma once
// CatalogueEntry: one listing as the catalogue grid shows it, read from a
// server page's item or from a listing kept on this device. Every member has
// the fallback its tile shows, so a missing or null key reads as "nothing to
// show" rather than failing the page.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "features/credit_score/data/credit_summary.h"

namespace hub::offline {
struct LocalProduct;
}

namespace hub::marketplace {

struct CatalogueEntry {
  std::optional<std::int64_t> id;         // the server's integer id; none until synchronised
  std::optional<std::string> localId;     // the device's row, for a listing kept here
  std::optional<std::string> syncStatus;  // "pending", "synced" … for a listing kept here
  std::optional<std::string> name;        // numbers as sent ("5"); none when missing or null
  std::string description;                // "" when missing
  DecimalAmount pricePerUnit;             // 0 unless a JSON number
  std::string unit;
  double quantityAvailable = 0;
  std::string quantityText;       // as sent ("12.0" stays so); "" when missing
  std::string status = "active";  // a missing status counts as active
  std::optional<std::int64_t> categoryId;
  bool organicCertified = false;  // the JSON true only
  bool isFeatured = false;        // the JSON true only
  std::string createdAt;          // "" when missing: last in the newest order
  std::int64_t ratingCount = 0;
  std::optional<double> averageQuality;
  std::string sellerName;  // the farmer's full_name, else name, else ""
  bool sellerVerified = false;
  bool sellerHighlighted = false;                           // the farmer's has_profile_highlight
  std::optional<credit_score::CreditSummary> sellerCredit;  // when `farmer_credit` is an object
  std::optional<std::string> imageUrl;                      // as listingImageUrl reads it

  // Throws platform::JsonFieldError when `item` is not an object or its `id`
  // is present, not null and not an integer.
  static CatalogueEntry fromJson(const nlohmann::json& item);
  // `id` the server id, `status` "draft" when the row holds none.
  static CatalogueEntry fromLocal(const offline::LocalProduct& product);

  // Active with stock above 0: a buyer may order it.
  bool available() const;
};

// The listing's picture: the primary image record's URL, else the first
// image record's, else the first of `images`; none without any.
std::optional<std::string> listingImageUrl(const nlohmann::json& product);

}  // namespace hub::marketplace
