#pragma once
// VetContributionPage: "Contribute to AI model", one labelled health photo
// from a certified vet who has opted in, and the vet's earlier uploads. A
// scan hands over its photo and labels in the query; the photo is taken
// only when it lies in the app's own scan-photo folder.

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::vet {

struct VetContributionStart {
  std::optional<std::string> imagePath, scanType, visualLabel, vetLabel;
};

class VetContributionPage final : public engine::StatefulComponent {
 public:
  explicit VetContributionPage(VetContributionStart start = {}) : start(std::move(start)) {}
  VetContributionStart start;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::vet
