#pragma once
// What the invoice editor reads when it opens: the customers and, when it
// edits one, the stored document (either failing fails the whole read), and
// the tax codes, farms, payment profile and templates, each left empty when
// its read fails so that an invoice can still be written. A quote for a lead
// also reads the lead.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/accounting/data/books_records.h"
#include "features/farms/data/farm_list_entry.h"
#include "features/invoicing/data/stored_invoice.h"
#include "features/invoicing/domain/invoice_branding.h"
#include "features/invoicing/domain/payment_profile.h"

namespace hub::accounting {
class AccountingService;
}
namespace hub::farms {
class FarmListService;
}
namespace hub::crm {
class CrmService;
}

namespace hub::invoicing {

struct InvoiceEditorSources {
  std::vector<accounting::AccountingContact> customers;
  // As received: the draft's preview reads their rates exactly.
  std::vector<nlohmann::json> taxCodes;
  std::vector<farms::FarmChoice> farms;
  std::vector<InvoiceTemplateMeta> templates;
  std::optional<PaymentProfile> profile;
  std::optional<StoredInvoice> stored;
};

engine::Task<InvoiceEditorSources> readInvoiceEditorSources(std::shared_ptr<accounting::AccountingService> service,
                                                            std::shared_ptr<farms::FarmListService> farmList,
                                                            std::optional<std::int64_t> invoiceId);

// What a new quote takes from its lead, each key when present and not null.
struct QuoteLead {
  std::optional<std::string> name;
  std::optional<std::string> productsInterest;
  std::optional<std::string> estimatedValueText;  // as sent
  std::optional<std::string> notes;

  static QuoteLead fromJson(const nlohmann::json& lead);
};

// None when the lead cannot be read: the page then names it by its id.
engine::Task<std::optional<QuoteLead>> readQuoteLead(std::shared_ptr<crm::CrmService> crm, std::int64_t leadId);

}  // namespace hub::invoicing
