#pragma once
// A farmer's public shop window (GET "/engagement/storefront/<farmer>"),
// with the credit summary the page adds when it could be read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/credit_score/data/credit_summary.h"
#include "features/engagement/data/buyer_aids.h"

namespace hub::engagement {

struct StorefrontProduct {
  std::optional<std::int64_t> id;  // none: the card opens nothing
  std::string name;                // "Product" when missing
  ShownAmount pricePerUnit;
  std::string unit;               // as received
  std::string quantityAvailable;  // as received
  double ratingCount = 0;         // 0 when missing
  std::string avgRating;          // as received

  static StorefrontProduct fromJson(const nlohmann::json& json);
  // price + " / " + unit + " · " + quantity + " available", and " · ★ " +
  // the average only when it has ratings.
  std::string subtitle() const;
  bool operator==(const StorefrontProduct&) const = default;
};

struct Storefront {
  std::optional<std::string> farmerName;
  bool isVerified = false;
  std::optional<std::string> bio;
  // Present when the answer has "reputation"; then the score, when it has one.
  std::optional<std::optional<double>> reputation;
  // The review count and average quality, when "rating_summary" is present.
  std::optional<double> ratingCount;
  std::string ratingCountText;  // as received
  std::string avgQuality;
  std::vector<StorefrontProduct> products;
  std::vector<std::string> activePosts;  // each post's "message", or "Update"
  // The farmer's public trust summary, as CreditTrustBadge reads it.
  std::optional<credit_score::CreditSummary> creditSummary;

  static Storefront fromJson(const nlohmann::json& json);

  // "Reputation 4.3", "Reputation —"; none without "reputation".
  std::optional<std::string> reputationLine() const;
  // " 4.5 (12 reviews)" when the summary counts more than 0 reviews.
  std::optional<std::string> ratingLine() const;

  bool operator==(const Storefront&) const = default;
};

}  // namespace hub::engagement
