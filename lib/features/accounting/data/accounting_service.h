#pragma once
// AccountingService: the one client of the accounting back end. One request
// per method; answers come back as JSON objects or lists of objects (any
// other shape raises), byte downloads as bytes. It catches nothing and keeps
// nothing: the back end does the posting, balances and numbering, and each
// screen decides what a failure shows.
//
// Calendar days go as "yyyy-MM-dd" of the local date; amounts as JSON numbers
// of their exact value.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/utils/decimal_amount.h"
#include "features/accounting/domain/automation_settings.h"
#include "platform/intl/date_time.h"
#include "platform/state/provider.h"

namespace hub::accounting {

using Json = nlohmann::json;
using JsonList = std::vector<nlohmann::json>;
using Bytes = platform::http::Bytes;

inline constexpr const char* kInvalidPdfMessage = "Server returned an invalid PDF. Try again or contact support.";

// "yyyy-MM-dd" of the local calendar day of `day`.
std::string localDayText(const platform::DateTime& day);

class AccountingService {
 public:
  explicit AccountingService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  engine::Task<Json> getAccountingDashboard();

  // Contacts: `contactType` ("customer", "vendor") only when given.
  engine::Task<JsonList> getContacts(std::optional<std::string> contactType = std::nullopt);
  engine::Task<Json> createContact(Json contact);
  engine::Task<Json> getContactStatement(std::int64_t contactId);

  engine::Task<Json> getSettings();
  // The same answer read as the automation switches and choices.
  engine::Task<AutomationSettings> getAutomationSettings();
  // Only the keys being changed.
  engine::Task<void> updateSettings(Json changes);
  // One setting: a switch's state or a choice's value.
  engine::Task<void> updateSetting(std::string key, std::variant<bool, std::string> value);

  // The seller's marketplace summary and fulfilment settings (written whole).
  engine::Task<Json> getSellerDashboard();
  engine::Task<Json> getFulfillmentSettings();
  engine::Task<void> updateFulfillmentSettings(Json settings);

  engine::Task<JsonList> getAccounts();
  engine::Task<JsonList> getJournalEntries();
  // Body in order entry_date, memo (null when absent), lines, post.
  engine::Task<void> createJournalEntry(platform::DateTime entryDate, nlohmann::ordered_json lines,
                                        std::optional<std::string> memo, bool post);
  engine::Task<Json> bulkJournalEntries(Json entries);
  engine::Task<void> postOpeningBalance(platform::DateTime entryDate, Json lines);

  engine::Task<JsonList> getTaxCodes();
  engine::Task<Json> createTaxCode(std::string code, std::string name, DecimalAmount ratePercent);

  engine::Task<JsonList> getBills();
  engine::Task<Json> getBill(std::int64_t id);
  // The bill editor's payload, sent with its keys in the order written.
  engine::Task<Json> createBill(nlohmann::ordered_json bill);
  engine::Task<Json> updateBill(std::int64_t id, nlohmann::ordered_json bill);
  engine::Task<void> recordBillPayment(std::int64_t id);  // PUT without a body
  // Body in order expense_date, amount, account_id (when given),
  // vendor_name, description (null when absent), receipt_url (when given).
  engine::Task<void> createExpense(platform::DateTime expenseDate, DecimalAmount amount,
                                   std::optional<std::int64_t> accountId, std::optional<std::string> vendorName,
                                   std::optional<std::string> description,
                                   std::optional<std::string> receiptUrl = std::nullopt);
  // The picked image at `path` through the shared image upload; its address.
  engine::Task<std::string> uploadReceipt(std::string path);

  engine::Task<JsonList> getInvoices();
  engine::Task<Json> getInvoice(std::int64_t id);
  // The invoice editor's payload, sent with its keys in the order written.
  engine::Task<Json> createInvoice(nlohmann::ordered_json invoice);
  // Body: lines, then notes and farm_id only when given.
  engine::Task<Json> createInvoiceFromLead(std::int64_t leadId, std::optional<std::int64_t> farmId,
                                           nlohmann::ordered_json lines, std::optional<std::string> notes);
  // POST "/accounting/invoices/from-order/<marketplace order id>", no body.
  engine::Task<Json> createInvoiceFromOrder(std::int64_t orderId);
  // PUT "/orders/<id>/settlement" with one payment received off the platform;
  // the answer is not read.
  engine::Task<void> recordOrderSettlement(std::int64_t orderId, nlohmann::ordered_json settlement);
  engine::Task<Json> updateInvoice(std::int64_t id, nlohmann::ordered_json invoice);
  engine::Task<Json> sendInvoice(std::int64_t id, bool sendEmailToClient = false);
  engine::Task<Json> voidInvoice(std::int64_t id);
  engine::Task<Json> promoteQuoteToInvoice(std::int64_t id);
  engine::Task<void> recordInvoicePayment(std::int64_t id, std::string paymentMethod, DecimalAmount amount);
  engine::Task<Json> updateInvoiceCollection(std::int64_t id, std::optional<std::string> location,
                                             std::optional<std::string> status);
  // The bytes when they begin with "%PDF"; otherwise raises kInvalidPdfMessage.
  engine::Task<Bytes> downloadInvoicePdf(std::int64_t id);
  // The public web address + "/invoices/" + the token as one encoded path
  // segment; none for an empty, "." or ".." token. Sends nothing.
  static std::optional<std::string> publicInvoiceShareUrl(const std::string& shareToken);
  // The back end's public PDF of a shared invoice, for the system browser:
  // the API address + "/public/invoices/" + the token as one encoded path
  // segment + "/pdf"; none for an empty, "." or ".." token.
  static std::optional<std::string> publicInvoicePdfUrl(const std::string& shareToken);

  engine::Task<JsonList> getInvoiceTemplates();
  // The HTML document as sent, whatever the answer's content type.
  engine::Task<std::string> getInvoiceBrandingPreviewHtml(std::string templateId, std::string primaryColor,
                                                          std::string secondaryColor,
                                                          std::optional<std::string> footerTagline = std::nullopt);

  engine::Task<Json> previewBankImport(Json rows);
  engine::Task<Json> importBankRows(Json rows);
  engine::Task<JsonList> listReconciliations();
  // Query only, no body.
  engine::Task<Json> createReconciliation(std::int64_t accountId, platform::DateTime statementEndDate,
                                          DecimalAmount endingBalance);
  engine::Task<void> matchReconciliation(std::int64_t reconciliationId, std::int64_t journalEntryId);

  engine::Task<Json> getProfitAndLoss(std::optional<platform::DateTime> start = std::nullopt,
                                      std::optional<platform::DateTime> end = std::nullopt);
  engine::Task<Bytes> downloadProfitAndLossCsv();
  engine::Task<Json> getBalanceSheet();
  engine::Task<Bytes> downloadBalanceSheetCsv();
  engine::Task<JsonList> getTrialBalance();
  engine::Task<Bytes> downloadTrialBalanceCsv();
  engine::Task<JsonList> getGeneralLedger();
  engine::Task<Bytes> downloadGeneralLedgerCsv();
  engine::Task<Json> getCashFlow();
  engine::Task<JsonList> getSalesByCategory();
  engine::Task<JsonList> getTaxSummary();
  engine::Task<Json> getArAging();
  engine::Task<JsonList> getAuditLog();
  engine::Task<JsonList> getFiscalYears();
  engine::Task<Json> ensureFiscalYear(int year);

  // GET of `path` as bytes: empty when the answer has no body.
  engine::Task<Bytes> downloadAuthenticated(std::string path);

 private:
  engine::Task<Json> getMap(std::string path, QueryParameters query = {});
  engine::Task<JsonList> getList(std::string path, QueryParameters query = {});

  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AccountingService> createAccountingService(platform::Ref ref);

inline const auto accountingServiceProvider =
    platform::Provider<std::shared_ptr<AccountingService>>(createAccountingService, "accountingServiceProvider");

}  // namespace hub::accounting
