#pragma once
// MarketplaceProductCard: one listing's tile in the catalogue grid: picture
// with its status and badge pills, category, name, price, rating, stock,
// seller and the seller's trust badge; it opens the listing. In the seller's
// own view it shows the record's sync state instead of the seller, and an
// owner menu (adjust stock, duplicate, deactivate) on records the server
// knows.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"

namespace hub::marketplace {

inline constexpr const char* kSyncingMessage = "Product is syncing to cloud…";

// The card's picture: the primary image record's URL, else the first image
// record's, else the first of `images`; none without any.
std::optional<std::string> cardImageUrl(const nlohmann::json& product);
// A quantity without decimals when whole (12), else with one (12.4).
std::string cardQuantityText(double quantity);
// "In stock", "Pending" or "Unavailable".
std::string cardStatusLabel(const nlohmann::json& product);

class MarketplaceProductCard final : public engine::StatefulComponent {
 public:
  MarketplaceProductCard(nlohmann::json product, std::optional<std::string> categoryName, bool ownerView)
      : product(std::move(product)), categoryName(std::move(categoryName)), ownerView(ownerView) {}
  nlohmann::json product;
  std::optional<std::string> categoryName;
  bool ownerView;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace
