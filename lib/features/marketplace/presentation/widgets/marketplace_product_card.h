#pragma once
// MarketplaceProductCard: one listing's tile in the catalogue grid: picture
// with its status and badge pills, category, name, price, rating, stock,
// seller and the seller's trust badge; it opens the listing. In the seller's
// own view it shows the record's sync state instead of the seller, and an
// owner menu (adjust stock, duplicate, deactivate) on records the server
// knows.

#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/marketplace/data/catalogue_entry.h"

namespace hub::marketplace {

inline constexpr const char* kSyncingMessage = "Product is syncing to cloud…";

// A quantity without decimals when whole (12), else with one (12.4).
std::string cardQuantityText(double quantity);
// "In stock", "Pending" or "Unavailable".
std::string cardStatusLabel(const CatalogueEntry& product);

class MarketplaceProductCard final : public engine::StatefulComponent {
 public:
  MarketplaceProductCard(CatalogueEntry product, std::optional<std::string> categoryName, bool ownerView)
      : product(std::move(product)), categoryName(std::move(categoryName)), ownerView(ownerView) {}
  CatalogueEntry product;
  std::optional<std::string> categoryName;
  bool ownerView;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace
