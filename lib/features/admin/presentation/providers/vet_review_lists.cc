/*
 * Builds the sources for the vet credential and contribution queues. Both check the viewer, make
 * one service call and pass the rows through onlyPage, which presents them as a complete list. The
 * page number the list hands in is not used.
 */
#include "features/admin/presentation/providers/vet_review_lists.h"

#include "features/admin/data/vet_review_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"

namespace hub::admin {

namespace {

void requireVetReview(ConsoleAction action, const ConsoleViewer& viewer) {
  if (!ConsolePermissions::allows(action, viewer)) throw std::runtime_error("Not enough permissions");
}

// Makes the rows received the whole list: 12 rows give a total of 12 and no further page. The
// total is therefore the size of this answer, not a count reported by the service.
template <typename Row>
platform::ListPage<Row> onlyPage(std::vector<Row> rows) {
  // Taken before the braces below, where .rows is initialised first: a size read after that move
  // would no longer be the count.
  const auto total = std::int64_t(rows.size());
  return {.rows = std::move(rows), .total = total, .hasMore = false};
}

}  // namespace

platform::ListSource<PendingVetCredential, std::monostate> vetCredentialQueueSource(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  auto service = ref.watch(vetReviewServiceProvider);
  platform::ListSource<PendingVetCredential, std::monostate> source;
  source.paging = platform::ListPaging::numbered;
  source.server = [viewer, service](std::monostate, int) -> engine::Task<platform::ListPage<PendingVetCredential>> {
    requireVetReview(ConsoleAction::ListVetCredentials, viewer);
    auto asking = service->pendingCredentials();
    co_return onlyPage(co_await asking);
  };
  return source;
}

platform::ListSource<VetContributionUnderReview, std::string> vetContributionQueueSource(platform::Ref ref) {
  const ConsoleViewer viewer = ref.watch(consoleViewerProvider);
  auto service = ref.watch(vetReviewServiceProvider);
  platform::ListSource<VetContributionUnderReview, std::string> source;
  source.paging = platform::ListPaging::numbered;
  // The status is the list's query, so a change of filter reaches the service through this
  // parameter and the source need not be rebuilt.
  source.server = [viewer, service](std::string status,
                                    int) -> engine::Task<platform::ListPage<VetContributionUnderReview>> {
    requireVetReview(ConsoleAction::ListVetContributions, viewer);
    auto asking = service->contributions(std::move(status));
    co_return onlyPage(co_await asking);
  };
  return source;
}

}  // namespace hub::admin
