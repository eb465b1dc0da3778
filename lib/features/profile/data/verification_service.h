#pragma once
// VerificationService: the "/verifications/…" endpoints of the signed-in
// user's identity verification: the latest submission, the upload of a first
// document, its replacement and the stored document. It hands back the
// answers and catches nothing; the notifier decides what a failure shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "features/profile/data/verification_record.h"
#include "platform/state/provider.h"

namespace hub::profile {

// A file the user picked for upload.
struct PickedFile {
  std::string path;
  std::string name;
};

class VerificationService {
 public:
  explicit VerificationService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/verifications/me/latest": the record; none when the answer is a
  // success other than 200 or is no object.
  engine::Task<std::optional<VerificationRecord>> latest();
  // The picked file, checked to be an image or a PDF (checkUploadFile), sent
  // as the form's "file" with "verification_type": POST
  // "/verifications/upload" for a first document, PUT
  // "/verifications/me/document" for its replacement. The answer's record;
  // none when it is a success other than 200.
  engine::Task<std::optional<VerificationRecord>> upload(std::string type, PickedFile file);
  engine::Task<std::optional<VerificationRecord>> replaceDocument(std::string type, PickedFile file);
  // GET "/verifications/me/document": the stored document's bytes; none when
  // the answer is a success other than 200.
  engine::Task<std::optional<std::vector<std::uint8_t>>> document();

 private:
  engine::Task<std::optional<VerificationRecord>> submit(bool replacing, std::string type, PickedFile file);

  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<VerificationService> createVerificationService(platform::Ref ref);

inline const auto verificationServiceProvider =
    platform::Provider<std::shared_ptr<VerificationService>>(createVerificationService, "verificationServiceProvider");

}  // namespace hub::profile
