#pragma once
// The checks a labelled health photo passes before it is uploaded, first
// failure first.

#include <optional>
#include <string>

namespace hub::vet {

// Built once per submit from the signed-in user, the form and a fresh
// connectivity answer.
struct VetContributionDraft {
  bool certifiedVet = false;
  bool optedIn = false;
  bool hasImage = false;
  std::optional<std::string> visualLabel;
  std::optional<std::string> vetLabel;
  bool consentAccepted = false;
  bool online = false;
};

// The message of the first check that fails, or none when all pass.
std::optional<std::string> validateVetContribution(const VetContributionDraft& draft);

}  // namespace hub::vet
