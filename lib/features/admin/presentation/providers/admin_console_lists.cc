/*
 * Builds the sources behind four paged admin lists, and holds the permission check and page
 * arithmetic they rely on. Each source function watches the viewer and a service, copies both into
 * a server coroutine and returns; a request goes out only when that coroutine runs with a query
 * and a page number. There the permission check comes first, then the service call, then the
 * answer becomes a ListPage. Three lists derive hasMore from a total; the actions log has no total
 * and judges by how full the page is.
 */
#include "features/admin/presentation/providers/admin_console_lists.h"

#include <algorithm>
#include <stdexcept>

#include "features/admin/data/admin_actions_service.h"
#include "features/admin/data/admin_verifications_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"

namespace hub::admin {

namespace {

// Pages count from 1: a total of 41 makes 3 pages, so page 2 gives true and page 3 false. The cap
// of consolePageCount holds here too.
bool morePages(int page, std::int64_t total) { return std::int64_t(page) < consolePageCount(total); }

}  // namespace

void requireConsoleAllowed(ConsoleAction action, const ConsoleViewer& viewer) {
  if (!ConsolePermissions::allows(action, viewer)) throw std::runtime_error("Not enough permissions");
}

int consolePageCount(std::int64_t total) {
  // An empty list still has one page, and a negative total never reaches the rounding below.
  if (total < 1) return 1;
  // Adding the page size less one rounds up: with 20 a page, 40 gives 59 / 20 = 2 and 41 gives 60
  // / 20 = 3. The clamp comes before the cast, so the result always fits an int.
  return int(std::clamp<std::int64_t>((total + kConsolePageSize - 1) / kConsolePageSize, 1, 999));
}

platform::ListSource<UserRow, UserListQuery> usersSource(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  auto service = ref.watch(adminUsersServiceProvider);
  platform::ListSource<UserRow, UserListQuery> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [viewer, service](UserListQuery query, int page) -> engine::Task<platform::ListPage<UserRow>> {
    // Thrown inside the coroutine, a refusal surfaces through the task, and getUsers is not
    // called.
    requireConsoleAllowed(ConsoleAction::ListUsers, viewer);
    auto asking = service->getUsers(std::move(query), page);
    UserListAnswer answer = co_await asking;
    // Counts the rows up to the end of this page: page 2 of 41 rows gives 40 < 41, so more follow.
    co_return platform::ListPage<UserRow>{.rows = std::move(answer.rows),
                                          .total = answer.total,
                                          .hasMore = std::int64_t(page) * kConsolePageSize < answer.total};
  };
  return source;
}

platform::ListSource<PendingVerificationItem, std::monostate> verificationQueueSource(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  auto service = ref.watch(adminVerificationsServiceProvider);
  platform::ListSource<PendingVerificationItem, std::monostate> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [viewer, service](std::monostate,
                                    int page) -> engine::Task<platform::ListPage<PendingVerificationItem>> {
    requireConsoleAllowed(ConsoleAction::ListVerifications, viewer);
    auto asking = service->getPending(page);
    VerificationQueueAnswer answer = co_await asking;
    co_return platform::ListPage<PendingVerificationItem>{
        .rows = std::move(answer.rows), .total = answer.total, .hasMore = morePages(page, answer.total)};
  };
  return source;
}

platform::ListSource<DeletionRequest, std::monostate> deletionRequestsSource(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  auto service = ref.watch(adminUsersServiceProvider);
  platform::ListSource<DeletionRequest, std::monostate> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [viewer, service](std::monostate, int page) -> engine::Task<platform::ListPage<DeletionRequest>> {
    requireConsoleAllowed(ConsoleAction::ListDeletionRequests, viewer);
    auto asking = service->getDeletionRequests(page);
    DeletionRequestsAnswer answer = co_await asking;
    co_return platform::ListPage<DeletionRequest>{
        .rows = std::move(answer.rows), .total = answer.total, .hasMore = morePages(page, answer.total)};
  };
  return source;
}

platform::ListSource<AdminActionRecord, std::optional<std::string>> adminActionsSource(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  auto service = ref.watch(adminActionsServiceProvider);
  platform::ListSource<AdminActionRecord, std::optional<std::string>> source;
  source.paging = platform::ListPaging::loadMore;
  source.server = [viewer, service](std::optional<std::string> category,
                                    int page) -> engine::Task<platform::ListPage<AdminActionRecord>> {
    requireConsoleAllowed(ConsoleAction::ListAdminActions, viewer);
    auto asking = service->getActions(page, std::move(category));
    std::vector<AdminActionRecord> rows = co_await asking;
    // Read before rows is moved from. A full page is taken to mean more follow, so a log of
    // exactly 30 records needs a second, empty load to find its end.
    const bool full = rows.size() >= std::size_t(kActionsPageSize);
    co_return platform::ListPage<AdminActionRecord>{.rows = std::move(rows), .hasMore = full};
  };
  return source;
}

}  // namespace hub::admin
