#pragma once
// "/storefront/:farmerId": a farmer's public shop window: who they are and
// how far they can be trusted, their posts of today and their products.

#include <cstdint>

#include "engine/ui/component.h"

namespace hub::engagement {

class FarmerStorefrontPage final : public engine::StatefulComponent {
 public:
  explicit FarmerStorefrontPage(std::int64_t farmerId) : farmerId(farmerId) {}
  std::int64_t farmerId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
