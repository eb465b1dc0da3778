/*
 * Converts a cart line to and from its saved JSON and derives new lines and amounts from it. Both
 * directions use the same nine keys, so a key changed in one must change in the other.
 */
#include "features/marketplace/data/cart_item.h"

#include "core/utils/amount_fields.h"
#include "platform/json/json_field_error.h"
#include "platform/json/json_fields.h"

namespace hub::marketplace {

CartItem CartItem::copyWith(double newQuantity) const {
  CartItem next = *this;
  next.quantity = newQuantity;
  return next;
}

// The `hub::` is needed: inside the member, the plain name would find this method and not the free
// function.
DecimalAmount CartItem::lineAmount() const { return hub::lineAmount(pricePerUnit, quantity); }

CartItem CartItem::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "cart line");
  std::optional<std::string> image;
  // Missing and null both mean no picture; any other value goes through requiredText, so a wrong
  // type is still an error.
  if (const auto* value = platform::member(json, "image_url"); value && !value->is_null()) {
    image = platform::requiredText(json, "image_url");
  }
  double minimum = 1;
  if (const auto* value = platform::member(json, "min_order_quantity"); value && !value->is_null()) {
    minimum = platform::requiredReal(json, "min_order_quantity");
  }
  // Braced initialisers are evaluated in order, so among several bad keys the error names the
  // earliest here, after the two optional ones read above.
  return CartItem{.productId = platform::requiredInt(json, "product_id"),
                  .productName = platform::requiredText(json, "product_name"),
                  .imageUrl = std::move(image),
                  .pricePerUnit = requiredAmount(json, "price_per_unit"),
                  .unit = platform::requiredText(json, "unit"),
                  .quantity = platform::requiredReal(json, "quantity"),
                  .sellerId = platform::requiredInt(json, "seller_id"),
                  .sellerName = platform::requiredText(json, "seller_name"),
                  .minOrderQuantity = minimum};
}

nlohmann::ordered_json CartItem::toJson() const {
  nlohmann::ordered_json j;
  j["product_id"] = productId;
  j["product_name"] = productName;
  // Both branches are spelled as ordered_json because the conditional needs one common type.
  j["image_url"] = imageUrl ? nlohmann::ordered_json(*imageUrl) : nlohmann::ordered_json(nullptr);
  j["price_per_unit"] = pricePerUnit.toJson();
  j["unit"] = unit;
  j["quantity"] = quantity;
  j["seller_id"] = sellerId;
  j["seller_name"] = sellerName;
  j["min_order_quantity"] = minOrderQuantity;
  return j;
}

}  // namespace hub::marketplace
