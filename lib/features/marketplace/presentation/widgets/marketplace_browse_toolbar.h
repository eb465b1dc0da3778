#pragma once
// MarketplaceBrowseToolbar: the catalogue's search row (field, filters button
// with the active filter count, an optional trailing element), the category
// strip once categories are loaded, and the verified-sellers chip and sort
// menu. It holds nothing: the page owns the search field and every value.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/ui.h"
#include "features/marketplace/data/product_catalogue.h"
#include "features/marketplace/data/product_category.h"

namespace hub::marketplace {

struct MarketplaceBrowseToolbarProps {
  engine::TextEditingController* search = nullptr;
  std::vector<ProductCategory> categories;
  std::optional<std::int64_t> categoryId;
  std::function<void(std::optional<std::int64_t>)> onCategoryChanged;
  MarketplaceSort sort = MarketplaceSort::featured;
  std::function<void(MarketplaceSort)> onSortChanged;
  engine::Callback onSearchSubmitted;
  engine::Callback onSearchChanged;
  engine::Callback onFilters;
  bool showVerifiedChip = false;
  bool verifiedOnly = false;
  std::function<void(bool)> onVerifiedChanged;
  int activeFilterCount = 0;
  engine::Node trailing;
};

class MarketplaceBrowseToolbar final : public engine::StatelessComponent {
 public:
  explicit MarketplaceBrowseToolbar(MarketplaceBrowseToolbarProps props) : props(std::move(props)) {}
  MarketplaceBrowseToolbarProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::marketplace
