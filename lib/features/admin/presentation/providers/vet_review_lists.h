#pragma once
// The console's vet review queues on the list holder: the pending credential
// applications and the labelled health photos of one review status, each
// its first page of 50. Each source asks the permission table with the
// signed-in user before it sends, and a switch of user reloads it.

#include <string>
#include <variant>

#include "features/admin/data/vet_review_records.h"
#include "platform/state/list_notifier.h"

namespace hub::admin {

using VetCredentialQueue = platform::ListNotifier<PendingVetCredential, std::monostate>;
// The query is the review status: "pending", "approved" or "rejected".
using VetContributionQueue = platform::ListNotifier<VetContributionUnderReview, std::string>;

platform::ListSource<PendingVetCredential, std::monostate> vetCredentialQueueSource(platform::Ref ref);
platform::ListSource<VetContributionUnderReview, std::string> vetContributionQueueSource(platform::Ref ref);

inline const auto vetCredentialQueueProvider = platform::NotifierProvider<VetCredentialQueue>::autoDispose(
    [] { return std::make_unique<VetCredentialQueue>(vetCredentialQueueSource); }, "vetCredentialQueueProvider");
inline const auto vetContributionQueueProvider = platform::NotifierProvider<VetContributionQueue>::autoDispose(
    [] { return std::make_unique<VetContributionQueue>(vetContributionQueueSource, "pending"); },
    "vetContributionQueueProvider");

}  // namespace hub::admin
