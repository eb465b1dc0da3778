#pragma once
// Identity verification: the latest submission of the signed-in user, the
// upload of a first document, its replacement and the stored document.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "features/profile/data/verification_service.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier_provider.h"

namespace hub::profile {

// The latest submission as the back end last told it.
struct LatestVerification {
  std::optional<VerificationRecord> record;  // none: nothing submitted yet
  bool isVerified = false;                   // the loaded record's "status" was "approved"

  bool operator==(const LatestVerification&) const = default;
};

struct VerificationState {
  using Latest = platform::AsyncValue<LatestVerification>;

  // A reload or a failed one keeps the record shown.
  Latest latest = Latest::data({});
  bool isUploading = false;                // an upload or a replacement in flight
  std::optional<std::string> uploadError;  // the last upload's failure

  // The record shown: the last one loaded or uploaded.
  const std::optional<VerificationRecord>& latestVerification() const;
  // Approved as last loaded; not after a load that failed.
  bool isVerified() const;
  // The failure shown above the upload options, until it is dismissed or a
  // load or an upload starts: the upload's, else the load's.
  std::optional<std::string> error() const;

  bool operator==(const VerificationState&) const = default;
};

class VerificationNotifier : public platform::Notifier<VerificationState> {
 public:
  VerificationState build() override;

  // Never fails: a missing submission (404) is none, another failure is shown.
  engine::Task<void> loadLatestVerification();
  // True when the back end took the document; a failure is kept in `uploadError`.
  engine::Task<bool> uploadVerification(std::string type, PickedFile file);
  engine::Task<bool> replaceDocument(std::string type, PickedFile file);
  // Never changes the state; nothing on any failure.
  engine::Task<std::optional<std::vector<std::uint8_t>>> fetchDocumentBytes();
  void clearError();

 private:
  engine::Task<bool> submit(bool replacing, std::string type, PickedFile file);
  // The state without its failures (a failed load's record stays, unverified).
  static VerificationState withoutErrors(VerificationState state);
};

inline const auto verificationProvider = platform::NotifierProvider<VerificationNotifier>(
    [] { return std::make_unique<VerificationNotifier>(); }, "verificationProvider");

}  // namespace hub::profile
