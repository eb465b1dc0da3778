#pragma once
// ProductListPage: the product catalogue, a paged grid of listing cards with
// search, categories, a filter sheet, the verified-sellers switch and five
// sorts. Browse mode shows every seller's public listings; my-products mode
// the signed-in seller's own, with the listings kept on this device that the
// server has not acknowledged yet. Full screen (its own app bar) or embedded
// in the home screen's Market tab.

#include "engine/ui/component.h"

namespace hub::marketplace {

class ProductListPage final : public engine::StatefulComponent {
 public:
  ProductListPage(bool myProducts, bool embedded) : myProducts(myProducts), embedded(embedded) {}
  bool myProducts;
  bool embedded;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace
