/*
 * Gathers the editor's data one read after another, each awaited before the next begins. Where a
 * read sits decides what its failure does: those inside a try block leave their field empty, while
 * the customers and the stored invoice stand outside and pass the exception to the caller. The
 * lead for a quote is read by a separate call.
 */
#include "features/invoicing/data/invoice_editor_sources.h"

#include "features/accounting/data/accounting_service.h"
#include "features/accounting/data/books_reads.h"
#include "features/crm/data/crm_service.h"
#include "features/farms/data/farm_list_service.h"
#include "features/invoicing/data/invoice_settings_reads.h"
#include "platform/json/json_fields.h"

namespace hub::invoicing {

engine::Task<InvoiceEditorSources> readInvoiceEditorSources(std::shared_ptr<accounting::AccountingService> service,
                                                            std::shared_ptr<farms::FarmListService> farmList,
                                                            std::optional<std::int64_t> invoiceId) {
  InvoiceEditorSources sources;
  // Read first, so a failure here ends the coroutine before any other request is made.
  auto customers = accounting::readContacts(service, std::string("customer"));
  sources.customers = co_await customers;
  try {
    auto codes = service->getTaxCodes();
    sources.taxCodes = co_await codes;
  } catch (...) {
    // Any exception is absorbed, whatever its type, and the reads after this one still run.
    sources.taxCodes.clear();
  }
  try {
    auto listing = farmList->openableServerFarms();
    sources.farms = co_await listing;
  } catch (...) {
    sources.farms.clear();
  }
  try {
    auto profile = readPaymentProfile(service);
    sources.profile = co_await profile;
  } catch (...) {
    sources.profile.reset();
  }
  try {
    auto templates = readInvoiceTemplates(service);
    sources.templates = co_await templates;
  } catch (...) {
    sources.templates.clear();
  }
  // Without an id there is no stored document to read, and stored stays unset, as for a new
  // invoice.
  if (invoiceId) {
    auto reading = service->getInvoice(*invoiceId);
    auto answer = co_await reading;
    sources.stored = StoredInvoice::fromJson(std::move(answer));
  }
  co_return sources;
}

QuoteLead QuoteLead::fromJson(const nlohmann::json& lead) {
  return {.name = platform::optionalAsReceived(lead, "name"),
          .productsInterest = platform::optionalAsReceived(lead, "products_interest"),
          .estimatedValueText = platform::optionalAsReceived(lead, "estimated_value_mwk"),
          .notes = platform::optionalAsReceived(lead, "notes")};
}

engine::Task<std::optional<QuoteLead>> readQuoteLead(std::shared_ptr<crm::CrmService> crm, std::int64_t leadId) {
  try {
    auto reading = crm->getLead(crm::CrmLeadRef::server(leadId));
    // Reading and parsing share the try block, so a lead that arrives but cannot be parsed also
    // gives none.
    const nlohmann::json lead = co_await reading;
    co_return QuoteLead::fromJson(lead);
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace hub::invoicing
