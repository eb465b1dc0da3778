#pragma once
// "/marketplace/products/:id/edit": a seller, or an administrator, changes a
// listing; the whole listing is saved in one request.

#include <cstdint>

#include "engine/ui/component.h"

namespace hub::seller_tools {

class EditProductPage final : public engine::StatefulComponent {
 public:
  explicit EditProductPage(std::int64_t productId) : productId(productId) {}
  std::int64_t productId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
