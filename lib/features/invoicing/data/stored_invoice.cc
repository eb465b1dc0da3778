/*
 * Copies the method keys out before moving the record in, because `keys` points into `invoice`. An
 * empty array gives an empty list, which stays distinct from none.
 */
#include "features/invoicing/data/stored_invoice.h"

#include "platform/json/json_values.h"

namespace hub::invoicing {

StoredInvoice StoredInvoice::fromJson(nlohmann::json invoice) {
  StoredInvoice stored;
  if (const auto* keys = platform::member(invoice, "payment_method_keys"); keys && keys->is_array()) {
    stored.paymentMethodKeys_.emplace();
    for (const auto& key : *keys)
      if (!key.is_null()) stored.paymentMethodKeys_->push_back(platform::textAsReceived(key));
  }
  stored.record_ = std::move(invoice);
  return stored;
}

}  // namespace hub::invoicing
