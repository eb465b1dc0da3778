#pragma once
// ProductDetailPage: one listing: its image carousel, name, buyer rating,
// price, stock, description and details, the farm and the seller. A buyer
// adds it to the cart, makes an offer, messages the seller, marks it as a
// favourite, asks for a restock alert or copies its share text; the owner
// (or an employee of the owner) manages its images and edits it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/component.h"

namespace hub {
struct UserModel;
}

namespace hub::marketplace {

struct ProductDetails;

// Whether the viewer owns the listing: its `farmer_id` (an integer, or a text
// holding one) is the user's id, or the id of the farmer who employs the
// user (`employerId`, known once the employer context has loaded).
bool isOwnListing(const ProductDetails& product, const std::optional<UserModel>& user,
                  std::optional<std::int64_t> employerId);

class ProductDetailPage final : public engine::StatefulComponent {
 public:
  explicit ProductDetailPage(std::int64_t productId) : productId(productId) {}
  std::int64_t productId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::marketplace
