/*
 * Takes the accepted payment methods from a seller's answer and leaves the other keys unread.
 */
#include "features/marketplace/data/seller_fulfillment.h"

#include "platform/json/json_fields.h"

namespace hub::marketplace {

SellerFulfillment SellerFulfillment::fromJson(const nlohmann::json& answer) {
  return {.paymentMethodsText = platform::optionalAsReceived(answer, "payment_methods_text")};
}

}  // namespace hub::marketplace
