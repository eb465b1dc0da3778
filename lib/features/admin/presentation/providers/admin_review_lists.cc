/*
 * Builds the sources for knowledge flags, invoices, board entries and oversight records. None of
 * them has a query, so the page number is all that varies between loads of one source; the board
 * kind and the oversight endpoint are fixed when the source is built. Each server awaits its
 * service and wraps the rows and total in a ListPage. Three use the console's page count, while
 * oversight uses its own.
 */
#include "features/admin/presentation/providers/admin_review_lists.h"

#include "features/admin/data/admin_accounting_service.h"
#include "features/admin/data/admin_boards_service.h"
#include "features/admin/data/admin_moderation_service.h"
#include "features/admin/data/admin_oversight_service.h"
#include "features/admin/presentation/providers/admin_console_lists.h"

namespace hub::admin {

platform::ListSource<KnowledgeFlag, std::monostate> knowledgeFlagsSource(platform::Ref ref) {
  auto service = ref.watch(adminModerationServiceProvider);
  platform::ListSource<KnowledgeFlag, std::monostate> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [service](std::monostate, int page) -> engine::Task<platform::ListPage<KnowledgeFlag>> {
    auto asking = service->getFlags(page);
    KnowledgeFlagsAnswer answer = co_await asking;
    // The total is read as an argument of its own and the move takes only the rows, so the two do
    // not disturb each other.
    co_return consoleNumberedPage(std::move(answer.rows), answer.total, page);
  };
  return source;
}

platform::ListSource<InvoiceSummary, std::monostate> invoiceSummariesSource(platform::Ref ref) {
  auto service = ref.watch(adminAccountingServiceProvider);
  platform::ListSource<InvoiceSummary, std::monostate> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [service](std::monostate, int page) -> engine::Task<platform::ListPage<InvoiceSummary>> {
    auto asking = service->getInvoices(page);
    InvoiceSummariesAnswer answer = co_await asking;
    co_return consoleNumberedPage(std::move(answer.rows), answer.total, page);
  };
  return source;
}

platform::ListSource<BoardEntry, std::monostate> boardEntriesSource(platform::Ref ref, MarketIntelKind kind) {
  auto service = ref.watch(adminBoardsServiceProvider);
  platform::ListSource<BoardEntry, std::monostate> source;
  source.paging = platform::ListPaging::numbered;
  // The kind is copied into the server, so each page of this source comes from the same board;
  // another board needs another source, which the provider family makes per kind.
  source.server = [service, kind](std::monostate, int page) -> engine::Task<platform::ListPage<BoardEntry>> {
    auto asking = service->getEntries(kind, page);
    BoardEntriesAnswer answer = co_await asking;
    co_return consoleNumberedPage(std::move(answer.rows), answer.total, page);
  };
  return source;
}

platform::ListSource<OversightRecord, std::monostate> oversightSource(platform::Ref ref, std::string endpoint) {
  auto service = ref.watch(adminOversightServiceProvider);
  platform::ListSource<OversightRecord, std::monostate> source;
  source.paging = platform::ListPaging::numbered;
  // The endpoint is captured by value because the server runs after this function has returned and
  // its parameter is gone.
  source.server = [service, endpoint](std::monostate, int page) -> engine::Task<platform::ListPage<OversightRecord>> {
    auto asking = service->getRecords(endpoint, page);
    OversightAnswer answer = co_await asking;
    // Built by hand because consoleNumberedPage would apply consolePageCount. Here
    // oversightPageCount sets the last page: if it gives 3, page 2 has more and page 3 has none.
    co_return platform::ListPage<OversightRecord>{
        .rows = std::move(answer.rows), .total = answer.total, .hasMore = page < oversightPageCount(answer.total)};
  };
  return source;
}

}  // namespace hub::admin
