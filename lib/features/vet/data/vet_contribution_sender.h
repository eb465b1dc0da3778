#pragma once
// Sending one labelled health photo: a fresh connection check, the checks
// in their order, then the upload.

#include <memory>
#include <optional>
#include <string>

#include "core/offline/connectivity_service.h"
#include "core/session/user_model.h"
#include "core/utils/image_picker_util.h"
#include "features/vet/data/vet_service.h"
#include "platform/state/provider.h"

namespace hub::vet {

// What the contribution form holds when it is sent.
struct VetContributionEntry {
  std::optional<PickedImage> image;
  std::optional<std::string> visualLabel, vetLabel, scanType;
  bool consent = false;
  std::string notes;  // trimmed before it goes
};

class VetContributionSender {
 public:
  VetContributionSender(std::shared_ptr<VetService> vet, std::shared_ptr<offline::ConnectivityService> connectivity)
      : vet_(std::move(vet)), connectivity_(std::move(connectivity)) {}
  // The message of the first failing check (nothing sent), or none once
  // uploaded; raises the upload's failure. `user` is the signed-in user, if any.
  engine::Task<std::optional<std::string>> send(std::optional<UserModel> user, VetContributionEntry entry);

 private:
  std::shared_ptr<VetService> vet_;
  std::shared_ptr<offline::ConnectivityService> connectivity_;
};

std::shared_ptr<VetContributionSender> createVetContributionSender(platform::Ref ref);
inline const auto vetContributionSenderProvider = platform::Provider<std::shared_ptr<VetContributionSender>>(
    createVetContributionSender, "vetContributionSenderProvider");

}  // namespace hub::vet
