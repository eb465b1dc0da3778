#pragma once
// "/marketplace/products/new": a seller lists a new product. Online the
// listing is created and its images uploaded and attached; offline it is
// kept on this device for the next sync, without images or pickup locations.

#include "engine/ui/component.h"

namespace hub::seller_tools {

inline constexpr const char* kSubmittedForApproval =
    "Submitted for approval — your listing will appear after admin review";
inline constexpr const char* kSavedLocally = "Product saved locally. Add images after syncing when online.";
inline constexpr const char* kPickupLocationsAfterSync = " Add pickup locations after syncing as well.";

class CreateProductPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::seller_tools
