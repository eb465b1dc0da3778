#pragma once
// The veterinarian network's requests: the credential application, the
// labelled health photos and their counts, and the contribution opt-in.
// Uploads and the opt-in count any 2xx answer as done.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "core/utils/image_picker_util.h"
#include "features/vet/data/vet_records.h"
#include "platform/state/provider.h"

namespace hub::vet {

// The consent sentence of the contribution form is this version.
inline constexpr const char* kVetConsentVersion = "1.0";

class VetService {
 public:
  explicit VetService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/vet/credentials/me": none when the user never applied (404); any
  // other failure raises, so that it is not mistaken for "no application".
  engine::Task<std::optional<VetCredentialApplication>> getLatestCredential();
  // GET "/vet/ai-contributions/me/stats".
  engine::Task<VetContributionCounts> getContributionStats();
  // GET "/vet/ai-contributions/me": an empty body is an empty list.
  engine::Task<std::vector<OwnVetContribution>> listMyContributions();

  // POST "/vet/credentials", multipart: "license_number", "issuing_body"
  // (only when not empty), "file". The texts come trimmed. The document is
  // read whole first; a read failure raises before anything is sent.
  engine::Task<bool> submitCredential(const PickedImage& document, std::string licenseNumber, std::string issuingBody);
  // POST "/vet/ai-contributions", multipart: "scan_type", "visual_label",
  // "vet_label", "consent_version", "notes" (only when not empty), "file".
  engine::Task<bool> submitContribution(const PickedImage& image, std::string scanType, std::string visualLabel,
                                        std::string vetLabel, std::string notes);
  // PATCH "/vet/me/preferences" {"vet_contribution_opt_in": value}.
  engine::Task<bool> setContributionOptIn(bool value);

 private:
  engine::Task<bool> postForm(std::string path, PickedImage file,
                              std::vector<std::pair<std::string, std::string>> fields);
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<VetService> createVetService(platform::Ref ref);
inline const auto vetServiceProvider =
    platform::Provider<std::shared_ptr<VetService>>(createVetService, "vetServiceProvider");

}  // namespace hub::vet
