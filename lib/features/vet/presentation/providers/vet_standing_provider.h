#pragma once
// The signed-in user's standing as a veterinarian: the latest credential
// application and, for a certified vet, the contribution counts. Loaded
// afresh for each user; a failed counts request only leaves the counts out.

#include <optional>

#include "features/vet/data/vet_records.h"
#include "platform/state/future_provider.h"

namespace hub::vet {

struct VetStanding {
  std::optional<VetCredentialApplication> application;
  std::optional<VetContributionCounts> counts;
};

engine::Task<VetStanding> fetchVetStanding(platform::Ref ref);

inline const auto vetStandingProvider =
    platform::FutureProvider<VetStanding>::autoDispose(fetchVetStanding, "vetStandingProvider");

}  // namespace hub::vet
