/*
 * Guards and sends one contribution from the form. The sender asks for connectivity, folds the
 * answer, the user's flags and the entry into a draft, and has validateVetContribution judge it.
 * Only a draft without a failure message reaches VetService.
 */
#include "features/vet/data/vet_contribution_sender.h"

#include "core/ai/services/health_assessment_bridge.h"
#include "core/offline/connectivity_providers.h"
#include "core/utils/text.h"
#include "features/vet/domain/vet_contribution_check.h"

namespace hub::vet {

engine::Task<std::optional<std::string>> VetContributionSender::send(std::optional<UserModel> user,
                                                                     VetContributionEntry entry) {
  auto asking = connectivity_->isOnline();
  const bool online = co_await asking;
  // With no signed-in user both flags are false, so the draft cannot pass the certified check.
  const VetContributionDraft draft{.certifiedVet = user && user->isCertifiedVet,
                                   .optedIn = user && user->vetContributionOptIn,
                                   .hasImage = entry.image.has_value(),
                                   .visualLabel = entry.visualLabel,
                                   .vetLabel = entry.vetLabel,
                                   .consentAccepted = entry.consent,
                                   .online = online};
  if (auto failure = validateVetContribution(draft)) co_return failure;
  // The dereferences here and below rely on the check having found the image and both labels.
  // value_or works out its fallback even when scanType is set, so visualLabel is needed either
  // way.
  const std::string scanType = entry.scanType.value_or(ai::scanTypeForVisualLabel(*entry.visualLabel));
  auto sending =
      vet_->submitContribution(*entry.image, scanType, *entry.visualLabel, *entry.vetLabel, trim(entry.notes));
  co_await sending;
  co_return std::nullopt;
}

std::shared_ptr<VetContributionSender> createVetContributionSender(platform::Ref ref) {
  return std::make_shared<VetContributionSender>(ref.watch(vetServiceProvider),
                                                 ref.read(offline::connectivityServiceProvider));
}

}  // namespace hub::vet
