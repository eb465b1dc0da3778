#pragma once
// Identity verification: the latest submission of the signed-in user, the
// upload of a first document, its replacement and the stored document.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "platform/state/notifier_provider.h"

namespace hub::profile {

struct VerificationState {
  bool isLoading = false;
  bool isUploading = false;
  std::optional<nlohmann::json> latestVerification;
  std::optional<std::string> error;
  bool isVerified = false;

  bool operator==(const VerificationState&) const = default;
};

// A file the user picked for upload.
struct PickedFile {
  std::string path;
  std::string name;
};

class VerificationNotifier : public platform::Notifier<VerificationState> {
 public:
  VerificationState build() override;

  engine::Task<void> loadLatestVerification();
  engine::Task<bool> uploadVerification(std::string type, PickedFile file);
  engine::Task<bool> replaceDocument(std::string type, PickedFile file);
  // Never changes the state; nothing on any failure.
  engine::Task<std::optional<std::vector<std::uint8_t>>> fetchDocumentBytes();
  void clearError();

 private:
  engine::Task<bool> submit(bool replacing, std::string type, PickedFile file);
};

inline const auto verificationProvider = platform::NotifierProvider<VerificationNotifier>(
    [] { return std::make_unique<VerificationNotifier>(); }, "verificationProvider");

}  // namespace hub::profile
