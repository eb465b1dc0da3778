#pragma once
// A stored invoice or quote as the editor fills its draft again from it.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/invoicing/domain/invoice_draft.h"

namespace hub::invoicing {

class StoredInvoice {
 public:
  static StoredInvoice fromJson(nlohmann::json invoice);

  // The payment methods the invoice was saved with ("payment_method_keys",
  // nulls left out); none when it names no list.
  const std::optional<std::vector<std::string>>& paymentMethodKeys() const { return paymentMethodKeys_; }
  // Replaces the draft's values and lines with the stored ones.
  void fill(InvoiceDraft& draft) const { draft.hydrate(record_); }

 private:
  // InvoiceDraft::hydrate reads every key it knows of the record.
  nlohmann::json record_;
  std::optional<std::vector<std::string>> paymentMethodKeys_;
};

}  // namespace hub::invoicing
