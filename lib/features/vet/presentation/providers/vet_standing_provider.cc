/*
 * Loads the credential application first and then, only for a certified user, the counts; a
 * failure of the first request fails the whole load.
 */
#include "features/vet/presentation/providers/vet_standing_provider.h"

#include "core/session/auth_provider.h"
#include "features/vet/data/vet_service.h"

namespace hub::vet {

engine::Task<VetStanding> fetchVetStanding(platform::Ref ref) {
  const AuthState& auth = ref.watch(authProvider);
  const bool certified = auth.user && auth.user->isCertifiedVet;
  auto service = ref.read(vetServiceProvider);
  VetStanding standing;
  auto reading = service->getLatestCredential();
  standing.application = co_await reading;
  if (certified) {
    try {
      auto counting = service->getContributionStats();
      standing.counts = co_await counting;
    } catch (const engine::Cancelled&) {
      // Passed on, because the catch-all below would otherwise turn a cancelled load into a
      // finished one.
      throw;
    } catch (...) {
      // Shown without counts.
    }
  }
  co_return standing;
}

}  // namespace hub::vet
