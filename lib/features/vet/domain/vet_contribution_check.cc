/*
 * Gives the first reason a contribution may not be sent, as text the page shows unchanged; the
 * connection comes first and consent last, so someone offline hears only about the connection.
 */
#include "features/vet/domain/vet_contribution_check.h"

#include "core/utils/text.h"

namespace hub::vet {

std::optional<std::string> validateVetContribution(const VetContributionDraft& draft) {
  if (!draft.online) return "Contributions require an internet connection.";
  if (!draft.certifiedVet) return "Certified vet status required";
  if (!draft.optedIn) return "Enable AI contribution opt-in in Settings first";
  if (!draft.hasImage || !draft.visualLabel || !draft.vetLabel) return "Select an image and labels";
  // The line above has made sure that vetLabel holds a value. A label made only of blanks gets
  // past that line and stops here.
  if (trim(*draft.vetLabel).empty()) return "Enter a condition ID (vet label)";
  if (!draft.consentAccepted) return "Please accept the consent terms";
  return std::nullopt;
}

}  // namespace hub::vet
