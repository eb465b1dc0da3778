#pragma once
// "/marketplace/offers": the price offers a buyer sent, or those on a
// seller's listings, with the answers each side may give.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::marketplace {

class ProductOffersPage final : public engine::StatefulComponent {
 public:
  ProductOffersPage(std::optional<std::string> view, std::optional<std::int64_t> productId)
      : view(std::move(view)), productId(productId) {}
  std::optional<std::string> view;  // "buyer" or "seller", any case
  std::optional<std::int64_t> productId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace
