#pragma once
// "/marketplace/products/:id/images": a seller adds, promotes and deletes the
// images of one listing. The list shown is always the back end's: it is
// fetched again after every change.

#include <cstdint>

#include "engine/ui/component.h"

namespace hub::seller_tools {

class ProductImagesPage final : public engine::StatefulComponent {
 public:
  explicit ProductImagesPage(std::int64_t productId) : productId(productId) {}
  std::int64_t productId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
