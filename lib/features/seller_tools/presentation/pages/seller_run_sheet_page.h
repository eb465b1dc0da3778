#pragma once
// "/marketplace/seller/run-sheet": the pickups and deliveries of one day, one
// stop per order; the day can be changed within a month either side of today,
// the stops copied as text and the back end's PDF of the day saved.

#include "engine/ui/component.h"

namespace hub::seller_tools {

class SellerRunSheetPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
