#pragma once
// The signed-in vet's own uploads and their counts, for the contribution
// page. A failed request gives an empty list and no counts.

#include <optional>
#include <vector>

#include "features/vet/data/vet_records.h"
#include "platform/state/future_provider.h"

namespace hub::vet {

struct VetContributionHistory {
  std::vector<OwnVetContribution> submissions;
  std::optional<VetContributionCounts> counts;
};

engine::Task<VetContributionHistory> fetchVetContributionHistory(platform::Ref ref);

inline const auto vetContributionHistoryProvider = platform::FutureProvider<VetContributionHistory>::autoDispose(
    fetchVetContributionHistory, "vetContributionHistoryProvider");

}  // namespace hub::vet
