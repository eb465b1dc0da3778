/*
 * Fetches a page of invoices and withdraws an invoice's share link, with the paging and list
 * parsing of the other console lists.
 */
#include "features/admin/data/admin_accounting_service.h"

#include "core/network/api_client_provider.h"
#include "features/admin/data/admin_users_service.h"
#include "features/admin/data/console_list_body.h"

namespace hub::admin {

engine::Task<InvoiceSummariesAnswer> AdminAccountingService::getInvoices(int page) {
  QueryParameters params{{"page", std::to_string(page)}, {"page_size", std::to_string(kConsolePageSize)}};
  // The coroutine holds its own pointer to the client, so the client outlives the await even if
  // this service is destroyed meanwhile.
  auto api = api_;
  auto request = api->get("/admin/accounting/invoices", std::move(params));
  auto response = co_await request;
  InvoiceSummariesAnswer answer;
  for (const nlohmann::json& item : consoleListItems(response.data))
    answer.rows.push_back(InvoiceSummary::fromJson(item));
  // Rows and total are read from the same answer, so they describe the same moment.
  answer.total = consoleListTotal(response.data);
  co_return answer;
}

engine::Task<void> AdminAccountingService::revokeShare(std::int64_t invoiceId) {
  auto api = api_;
  auto request = api->post("/admin/accounting/invoices/" + std::to_string(invoiceId) + "/revoke-share");
  co_await request;
}

std::shared_ptr<AdminAccountingService> createAdminAccountingService(platform::Ref ref) {
  return std::make_shared<AdminAccountingService>(ref.watch(apiClientProvider));
}

}  // namespace hub::admin
