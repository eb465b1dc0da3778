/*
 * Loads the contribution page's history in one task: the list first, then the counts, each awaited
 * in turn.
 */
#include "features/vet/presentation/providers/vet_contribution_history_provider.h"

#include "core/session/auth_provider.h"
#include "features/vet/data/vet_service.h"

namespace hub::vet {

engine::Task<VetContributionHistory> fetchVetContributionHistory(platform::Ref ref) {
  ref.watch(authProvider);  // the user's own: read afresh for another user
  auto service = ref.read(vetServiceProvider);
  VetContributionHistory history;
  try {
    auto listing = service->listMyContributions();
    auto submissions = co_await listing;
    auto counting = service->getContributionStats();
    history.counts = co_await counting;
    history.submissions = std::move(submissions);
  } catch (const engine::Cancelled&) {
    // Cancellation must get past the handler below, or an abandoned load would end as an empty
    // history.
    throw;
  } catch (...) {
    // Both parts are dropped together, so a list that loaded before the counts failed is not shown
    // alone.
    history = {};
  }
  co_return history;
}

}  // namespace hub::vet
