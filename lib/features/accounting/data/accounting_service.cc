/*
 * Turns typed calls into requests to the accounting, marketplace and order endpoints and checks
 * the shape of the JSON answers. Most reads go through getMap or getList, which accept only an
 * object or a list of objects. Writes build a JSON body or a query; those that return Json check
 * the answer, while the void ones drop it. Days pass through localDayText and ids in paths through
 * idPath, so both look alike throughout. Nothing here catches, so errors from the client or the
 * checks reach the code that awaits the task.
 */
#include "features/accounting/data/accounting_service.h"

#include <stdexcept>

#include "core/config/app_config.h"
#include "core/network/api_client_provider.h"
#include "core/network/image_upload.h"
#include "core/network/ordered_json_body.h"
#include "platform/json/json_values.h"
#include "platform/routing/route_location.h"

namespace hub::accounting {
namespace {

// Takes the body by value and hands it back, so callers can move the answer through. An empty
// object passes; null, an array or a string raises.
Json objectAnswer(Json body) {
  if (!body.is_object()) throw std::runtime_error("The answer is not a record");
  return body;
}

JsonList listAnswer(const Json& body) {
  if (!body.is_array()) throw std::runtime_error("The answer is not a list");
  // Every entry is checked before the conversion, so one wrong entry rejects the whole list: [{},
  // 5] raises, while [] gives an empty list.
  for (const auto& item : body)
    if (!item.is_object()) throw std::runtime_error("The answer holds an entry that is not a record");
  return body.get<JsonList>();
}

// Adds no slash before the tail, so a tail must bring its own: "/accounting/bills", 7 and
// "/record-payment" give "/accounting/bills/7/record-payment".
std::string idPath(const char* collection, std::int64_t id, const char* tail = "") {
  return std::string(collection) + "/" + std::to_string(id) + tail;
}

// Only an absent text becomes null; an empty one is sent as "".
Json textOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

// Converts to local time before cutting, because the calendar day can differ: 2024-03-05T23:30 in
// UTC is already 2024-03-06 in a zone two hours ahead. The first ten characters of the ISO text
// are the year, month and day, so the time is left out.
std::string localDayText(const platform::DateTime& day) { return day.toLocal().toIso8601().substr(0, 10); }

engine::Task<Json> AccountingService::getMap(std::string path, QueryParameters query) {
  // The copy lives in the coroutine's frame, so after this line the body no longer reads the
  // service object, even when it resumes after the wait. The other coroutines below that use the
  // client do the same.
  auto api = api_;
  auto response = co_await api->get(std::move(path), std::move(query));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<JsonList> AccountingService::getList(std::string path, QueryParameters query) {
  auto api = api_;
  auto response = co_await api->get(std::move(path), std::move(query));
  co_return listAnswer(response.data);
}

// Not a coroutine itself: it returns the task of getMap, which takes its path and query by value,
// so no reference to a local is left behind.
engine::Task<Json> AccountingService::getAccountingDashboard() { return getMap("/accounting/dashboard"); }

engine::Task<JsonList> AccountingService::getContacts(std::optional<std::string> contactType) {
  QueryParameters query;
  // Without a type no parameter is sent at all, which differs from sending an empty one.
  if (contactType) query.emplace_back("contact_type", *contactType);
  return getList("/accounting/contacts", std::move(query));
}

engine::Task<Json> AccountingService::createContact(Json contact) {
  auto api = api_;
  auto response = co_await api->post("/accounting/contacts", std::move(contact));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<Json> AccountingService::getContactStatement(std::int64_t contactId) {
  return getMap(idPath("/accounting/contacts", contactId, "/statement"));
}

engine::Task<Json> AccountingService::getSettings() { return getMap("/accounting/settings"); }

engine::Task<void> AccountingService::updateSettings(Json changes) {
  auto api = api_;
  co_await api->put("/accounting/settings", std::move(changes));
}

engine::Task<AutomationSettings> AccountingService::getAutomationSettings() {
  auto reading = getSettings();
  co_return AutomationSettings::fromJson(co_await reading);
}

engine::Task<void> AccountingService::updateSetting(std::string key, std::variant<bool, std::string> value) {
  Json changes = Json::object();
  // The visitor stores the value under its own JSON type, so true goes out as the boolean and not
  // as the text "true". The body holds just this one key.
  std::visit([&](const auto& v) { changes[key] = v; }, value);
  auto writing = updateSettings(std::move(changes));
  co_await writing;
}

engine::Task<Json> AccountingService::getSellerDashboard() { return getMap("/marketplace/seller/dashboard"); }

engine::Task<Json> AccountingService::getFulfillmentSettings() {
  return getMap("/marketplace/seller/fulfillment-settings");
}

engine::Task<void> AccountingService::updateFulfillmentSettings(Json settings) {
  auto api = api_;
  co_await api->put("/marketplace/seller/fulfillment-settings", std::move(settings));
}

engine::Task<JsonList> AccountingService::getAccounts() { return getList("/accounting/accounts"); }

engine::Task<JsonList> AccountingService::getJournalEntries() { return getList("/accounting/journal-entries"); }

engine::Task<void> AccountingService::createJournalEntry(platform::DateTime entryDate, nlohmann::ordered_json lines,
                                                         std::optional<std::string> memo, bool post) {
  // ordered_json keeps its keys in the order they are inserted. The memo key is present even
  // without a memo, then as null.
  nlohmann::ordered_json body = {
      {"entry_date", localDayText(entryDate)}, {"memo", textOrNull(memo)}, {"lines", std::move(lines)}, {"post", post}};
  auto api = api_;
  co_await api->post("/accounting/journal-entries", orderedJsonBody(body));
}

engine::Task<Json> AccountingService::bulkJournalEntries(Json entries) {
  // Wraps the entries in an object, {"entries": [...]}, instead of posting the bare array.
  Json body = Json::object();
  body["entries"] = std::move(entries);
  auto api = api_;
  auto response = co_await api->post("/accounting/journal-entries/bulk", std::move(body));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<void> AccountingService::postOpeningBalance(platform::DateTime entryDate, Json lines) {
  Json body = {{"entry_date", localDayText(entryDate)}, {"lines", std::move(lines)}};
  auto api = api_;
  co_await api->post("/accounting/opening-balances", std::move(body));
}

engine::Task<JsonList> AccountingService::getTaxCodes() { return getList("/accounting/tax-codes"); }

engine::Task<Json> AccountingService::createTaxCode(std::string code, std::string name, DecimalAmount ratePercent) {
  Json body = {{"code", std::move(code)}, {"name", std::move(name)}, {"rate_percent", ratePercent.toJson()}};
  auto api = api_;
  auto response = co_await api->post("/accounting/tax-codes", std::move(body));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<JsonList> AccountingService::getBills() { return getList("/accounting/bills"); }

engine::Task<Json> AccountingService::getBill(std::int64_t id) { return getMap(idPath("/accounting/bills", id)); }

engine::Task<Json> AccountingService::createBill(nlohmann::ordered_json bill) {
  auto api = api_;
  auto response = co_await api->post("/accounting/bills", orderedJsonBody(bill));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<Json> AccountingService::updateBill(std::int64_t id, nlohmann::ordered_json bill) {
  auto api = api_;
  auto response = co_await api->put(idPath("/accounting/bills", id), orderedJsonBody(bill));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<void> AccountingService::recordBillPayment(std::int64_t id) {
  auto api = api_;
  // The id in the path is all that is passed: no amount goes along, unlike in
  // recordInvoicePayment.
  co_await api->put(idPath("/accounting/bills", id, "/record-payment"));
}

engine::Task<void> AccountingService::createExpense(platform::DateTime expenseDate, DecimalAmount amount,
                                                    std::optional<std::int64_t> accountId,
                                                    std::optional<std::string> vendorName,
                                                    std::optional<std::string> description,
                                                    std::optional<std::string> receiptUrl) {
  nlohmann::ordered_json body = {{"expense_date", localDayText(expenseDate)}, {"amount", amount.toJson()}};
  // The account and receipt keys are left out when absent, while vendor name and description are
  // always present, as null if unset. With only a date and an amount given, the body has four
  // keys: expense_date, amount, vendor_name and description.
  if (accountId) body["account_id"] = *accountId;
  body["vendor_name"] = textOrNull(vendorName);
  body["description"] = textOrNull(description);
  if (receiptUrl) body["receipt_url"] = *receiptUrl;
  auto api = api_;
  co_await api->post("/accounting/expenses", orderedJsonBody(body));
}

engine::Task<std::string> AccountingService::uploadReceipt(std::string path) {
  return uploadImage(api_, std::move(path));
}

engine::Task<JsonList> AccountingService::getInvoices() { return getList("/accounting/invoices"); }

engine::Task<Json> AccountingService::getInvoice(std::int64_t id) { return getMap(idPath("/accounting/invoices", id)); }

engine::Task<Json> AccountingService::createInvoice(nlohmann::ordered_json invoice) {
  auto api = api_;
  auto response = co_await api->post("/accounting/invoices", orderedJsonBody(invoice));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<Json> AccountingService::createInvoiceFromLead(std::int64_t leadId, std::optional<std::int64_t> farmId,
                                                            nlohmann::ordered_json lines,
                                                            std::optional<std::string> notes) {
  // The lead is named by the path, so lead 12 posts to "/accounting/invoices/from-lead/12". Notes
  // and farm are added only when set; the body never carries a null for them.
  nlohmann::ordered_json body = {{"lines", std::move(lines)}};
  if (notes) body["notes"] = *notes;
  if (farmId) body["farm_id"] = *farmId;
  auto api = api_;
  auto response = co_await api->post(idPath("/accounting/invoices/from-lead", leadId), orderedJsonBody(body));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<Json> AccountingService::createInvoiceFromOrder(std::int64_t orderId) {
  auto api = api_;
  auto response = co_await api->post(idPath("/accounting/invoices/from-order", orderId));
  co_return objectAnswer(std::move(response.data));
}

// Works on the order itself: the path starts at "/orders", outside "/accounting", and the
// settlement is sent with the fields the caller gave it.
engine::Task<void> AccountingService::recordOrderSettlement(std::int64_t orderId, nlohmann::ordered_json settlement) {
  auto api = api_;
  co_await api->put(idPath("/orders", orderId, "/settlement"), orderedJsonBody(settlement));
}

engine::Task<Json> AccountingService::updateInvoice(std::int64_t id, nlohmann::ordered_json invoice) {
  auto api = api_;
  auto response = co_await api->put(idPath("/accounting/invoices", id), orderedJsonBody(invoice));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<Json> AccountingService::sendInvoice(std::int64_t id, bool sendEmailToClient) {
  Json body = Json::object();
  // The flag is sent in both cases, so false is stated openly and not left to a default.
  body["send_email_to_client"] = sendEmailToClient;
  auto api = api_;
  auto response = co_await api->post(idPath("/accounting/invoices", id, "/send"), std::move(body));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<Json> AccountingService::voidInvoice(std::int64_t id) {
  auto api = api_;
  auto response = co_await api->post(idPath("/accounting/invoices", id, "/void"));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<Json> AccountingService::promoteQuoteToInvoice(std::int64_t id) {
  auto api = api_;
  auto response = co_await api->post(idPath("/accounting/invoices", id, "/promote-to-invoice"));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<void> AccountingService::recordInvoicePayment(std::int64_t id, std::string paymentMethod,
                                                           DecimalAmount amount) {
  Json body = {{"amount", amount.toJson()}, {"payment_method", std::move(paymentMethod)}};
  auto api = api_;
  co_await api->put(idPath("/accounting/invoices", id, "/record-payment"), std::move(body));
}

// Both keys are sent every time, with null for a missing one, so a caller that passes only a
// status also sends a null location. Location comes before status in the parameters; both have the
// same type, so a swapped call would still compile.
engine::Task<Json> AccountingService::updateInvoiceCollection(std::int64_t id, std::optional<std::string> location,
                                                              std::optional<std::string> status) {
  Json body = {{"collection_status", textOrNull(status)}, {"collection_location", textOrNull(location)}};
  auto api = api_;
  auto response = co_await api->put(idPath("/accounting/invoices", id, "/collection"), std::move(body));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<Bytes> AccountingService::downloadAuthenticated(std::string path) {
  auto api = api_;
  auto response = co_await api->downloadBytes(std::move(path));
  co_return std::move(response.bytes);
}

engine::Task<Bytes> AccountingService::downloadInvoicePdf(std::int64_t id) {
  auto bytes = co_await downloadAuthenticated(idPath("/accounting/invoices", id, "/pdf"));
  // The size test comes first, since indexing a shorter answer would read past its end. Only the
  // leading "%PDF" is compared, so an HTML page, which starts with "<", ends in
  // kInvalidPdfMessage.
  const bool pdf = bytes.size() >= 4 && bytes[0] == '%' && bytes[1] == 'P' && bytes[2] == 'D' && bytes[3] == 'F';
  if (!pdf) throw std::runtime_error(kInvalidPdfMessage);
  co_return bytes;
}

std::optional<std::string> AccountingService::publicInvoiceShareUrl(const std::string& shareToken) {
  // The token is one path segment: encoded so that "/", "?" or "#" in it
  // cannot reach another address, and refused when it would name a folder.
  if (shareToken.empty() || shareToken == "." || shareToken == "..") return std::nullopt;
  // Points at the web app's base address; the PDF link below uses the API's. A token "a/b" becomes
  // "a%2Fb" and stays one segment.
  return AppConfig::publicWebBaseUrl() + "/invoices/" + platform::percentEncode(shareToken);
}

std::optional<std::string> AccountingService::publicInvoicePdfUrl(const std::string& shareToken) {
  // Refused before encoding, because percent-encoding leaves dots as they are. Keep this condition
  // the same as in publicInvoiceShareUrl, so that both links exist for the same tokens.
  if (shareToken.empty() || shareToken == "." || shareToken == "..") return std::nullopt;
  return AppConfig::apiBaseUrl() + "/public/invoices/" + platform::percentEncode(shareToken) + "/pdf";
}

engine::Task<JsonList> AccountingService::getInvoiceTemplates() { return getList("/accounting/invoice-templates"); }

engine::Task<std::string> AccountingService::getInvoiceBrandingPreviewHtml(std::string templateId,
                                                                           std::string primaryColor,
                                                                           std::string secondaryColor,
                                                                           std::optional<std::string> footerTagline) {
  QueryParameters query = {{"template_id", std::move(templateId)},
                           {"primary_color", std::move(primaryColor)},
                           {"secondary_color", std::move(secondaryColor)}};
  // The tagline is sent only when given; an empty one still goes out as an empty value.
  if (footerTagline) query.emplace_back("footer_tagline", *footerTagline);
  query.emplace_back("format", "html");
  auto api = api_;
  // The plain response type asks for the text as it is, since the HTML answer is not JSON.
  auto response = co_await api->get("/accounting/invoice-branding/preview", std::move(query),
                                    RequestOptions{.responseType = ResponseType::plain});
  // Anything but text gives an empty string instead of raising, unlike the JSON reads.
  co_return response.data.is_string() ? response.data.get<std::string>() : std::string();
}

engine::Task<Json> AccountingService::previewBankImport(Json rows) {
  // Same {"rows": [...]} body as in importBankRows, so one set of rows can be previewed and then
  // imported unchanged. No state is kept between the two calls; the rows must be passed again in
  // full.
  Json body = Json::object();
  body["rows"] = std::move(rows);
  auto api = api_;
  auto response = co_await api->post("/accounting/import/bank/preview", std::move(body));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<Json> AccountingService::importBankRows(Json rows) {
  Json body = Json::object();
  body["rows"] = std::move(rows);
  auto api = api_;
  auto response = co_await api->post("/accounting/import/bank", std::move(body));
  co_return objectAnswer(std::move(response.data));
}

engine::Task<JsonList> AccountingService::listReconciliations() { return getList("/accounting/reconciliations"); }

engine::Task<Json> AccountingService::createReconciliation(std::int64_t accountId, platform::DateTime statementEndDate,
                                                           DecimalAmount endingBalance) {
  // The values travel as query parameters, hence all as text; textAsReceived turns the balance's
  // JSON value into text.
  QueryParameters query = {{"account_id", std::to_string(accountId)},
                           {"statement_end_date", localDayText(statementEndDate)},
                           {"ending_balance", platform::textAsReceived(endingBalance.toJson())}};
  auto api = api_;
  // The empty braces fill the body's place, so that the query lands in the third argument.
  auto response = co_await api->post("/accounting/reconciliations", {}, std::move(query));
  co_return objectAnswer(std::move(response.data));
}

// The reconciliation goes into the path and the journal entry into the query. Both are plain
// 64-bit ids, so swapped arguments would compile and name the wrong records.
engine::Task<void> AccountingService::matchReconciliation(std::int64_t reconciliationId, std::int64_t journalEntryId) {
  QueryParameters query;
  query.emplace_back("journal_entry_id", std::to_string(journalEntryId));
  auto api = api_;
  co_await api->post(idPath("/accounting/reconciliations", reconciliationId, "/match"), {}, std::move(query));
}

engine::Task<Json> AccountingService::getProfitAndLoss(std::optional<platform::DateTime> start,
                                                       std::optional<platform::DateTime> end) {
  QueryParameters query;
  // Each bound is optional on its own: start alone sends only date_from, and with neither set no
  // filter is sent.
  if (start) query.emplace_back("date_from", localDayText(*start));
  if (end) query.emplace_back("date_to", localDayText(*end));
  return getMap("/accounting/reports/profit-and-loss", std::move(query));
}

engine::Task<Bytes> AccountingService::downloadProfitAndLossCsv() {
  return downloadAuthenticated("/accounting/reports/profit-and-loss/export");
}
engine::Task<Json> AccountingService::getBalanceSheet() { return getMap("/accounting/reports/balance-sheet"); }
engine::Task<Bytes> AccountingService::downloadBalanceSheetCsv() {
  return downloadAuthenticated("/accounting/reports/balance-sheet/export");
}
// The trial balance is read as a list, while the balance sheet and cash flow are read as one
// object; picking the other helper would raise on a correct answer.
engine::Task<JsonList> AccountingService::getTrialBalance() { return getList("/accounting/reports/trial-balance"); }
engine::Task<Bytes> AccountingService::downloadTrialBalanceCsv() {
  return downloadAuthenticated("/accounting/reports/trial-balance/export");
}
engine::Task<JsonList> AccountingService::getGeneralLedger() { return getList("/accounting/reports/general-ledger"); }
engine::Task<Bytes> AccountingService::downloadGeneralLedgerCsv() {
  return downloadAuthenticated("/accounting/reports/general-ledger/export");
}
engine::Task<Json> AccountingService::getCashFlow() { return getMap("/accounting/reports/cash-flow"); }
engine::Task<JsonList> AccountingService::getSalesByCategory() {
  return getList("/accounting/reports/sales-by-category");
}
engine::Task<JsonList> AccountingService::getTaxSummary() { return getList("/accounting/reports/tax-summary"); }
engine::Task<Json> AccountingService::getArAging() { return getMap("/accounting/ar/aging"); }
engine::Task<JsonList> AccountingService::getAuditLog() { return getList("/accounting/audit-log"); }
engine::Task<JsonList> AccountingService::getFiscalYears() { return getList("/accounting/fiscal-years"); }

engine::Task<Json> AccountingService::ensureFiscalYear(int year) {
  auto api = api_;
  // The year becomes the last path segment: 2024 posts to "/accounting/fiscal-years/2024".
  auto response = co_await api->post("/accounting/fiscal-years/" + std::to_string(year));
  co_return objectAnswer(std::move(response.data));
}

std::shared_ptr<AccountingService> createAccountingService(platform::Ref ref) {
  // The client comes from the provider, and the service is shared, so it lives as long as its last
  // holder.
  return std::make_shared<AccountingService>(ref.watch(apiClientProvider));
}

}  // namespace hub::accounting
