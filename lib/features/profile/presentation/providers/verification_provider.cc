/*
 * Keeps the verification state and carries out loading, submitting and fetching against the
 * verification service. Loading and submitting each publish an in-progress state, await the
 * service, then read the state afresh and publish the result. Service failures end up as state or
 * as an empty result, so callers need not catch them.
 */
#include "features/profile/presentation/providers/verification_provider.h"

#include "features/profile/data/verification_failure.h"

namespace hub::profile {

const std::optional<VerificationRecord>& VerificationState::latestVerification() const {
  // A static empty value lets the function return a reference even when `latest` holds no value.
  static const std::optional<VerificationRecord> none;
  return latest.value() ? latest.value()->record : none;
}

bool VerificationState::isVerified() const {
  // A failed reload keeps the old value, whose flag may still be true, so the error has to be
  // tested as well.
  return !latest.hasError() && latest.value() && latest.value()->isVerified;
}

std::optional<std::string> VerificationState::error() const {
  if (uploadError) return uploadError;
  // An earlier load error stays hidden while a new load is running.
  if (latest.hasError() && !latest.isLoading()) return latest.errorText();
  return std::nullopt;
}

VerificationState VerificationNotifier::build() { return VerificationState{}; }

VerificationState VerificationNotifier::withoutErrors(VerificationState state) {
  state.uploadError.reset();
  // Clearing a load error sets the flag to false, so dismissing the message cannot bring back an
  // approval from before the failure.
  if (state.latest.hasError())
    state.latest = VerificationState::Latest::data({.record = state.latestVerification(), .isVerified = false});
  return state;
}

void VerificationNotifier::clearError() { setState(withoutErrors(state())); }

engine::Task<void> VerificationNotifier::loadLatestVerification() {
  {
    VerificationState next = state();
    next.uploadError.reset();
    next.latest = next.latest.asReloading();
    setState(std::move(next));
  }
  std::optional<VerificationRecord> record;
  std::exception_ptr failure;
  try {
    auto service = ref().read(verificationServiceProvider);
    auto request = service->latest();
    record = co_await request;
  } catch (...) {
    failure = std::current_exception();
  }
  // Read again after the await, so changes made meanwhile, such as an upload setting isUploading,
  // are not overwritten by the earlier copy.
  VerificationState next = state();
  next.uploadError.reset();
  if (record) {
    next.latest = VerificationState::Latest::data({.record = record, .isVerified = record->approved()});
  } else if (failure && !isVerificationNotFound(failure)) {
    // Keeps the previous record on show beside the error.
    next.latest = next.latest.withError(failure);
  } else {
    // Nothing submitted (404), or an answer that is no record.
    next.latest = VerificationState::Latest::data({.record = next.latestVerification(), .isVerified = false});
  }
  setState(std::move(next));
}

engine::Task<bool> VerificationNotifier::submit(bool replacing, std::string type, PickedFile file) {
  {
    VerificationState next = withoutErrors(state());
    next.isUploading = true;
    setState(std::move(next));
  }
  std::optional<VerificationRecord> answer;
  std::optional<std::string> failure;
  try {
    auto service = ref().read(verificationServiceProvider);
    auto sending = replacing ? service->replaceDocument(std::move(type), std::move(file))
                             : service->upload(std::move(type), std::move(file));
    answer = co_await sending;
  } catch (...) {
    failure = verificationFailureText(std::current_exception(), !replacing);
  }
  VerificationState next = withoutErrors(state());
  next.isUploading = false;
  next.uploadError = failure;
  // The flag is carried over, not taken from the answer: approval is picked up by a load. With no
  // answer, the earlier record stays.
  if (answer) next.latest = VerificationState::Latest::data({.record = answer, .isVerified = next.isVerified()});
  setState(std::move(next));
  co_return answer.has_value();
}

engine::Task<bool> VerificationNotifier::uploadVerification(std::string type, PickedFile file) {
  return submit(false, std::move(type), std::move(file));
}

engine::Task<bool> VerificationNotifier::replaceDocument(std::string type, PickedFile file) {
  return submit(true, std::move(type), std::move(file));
}

engine::Task<std::optional<std::vector<std::uint8_t>>> VerificationNotifier::fetchDocumentBytes() {
  try {
    auto service = ref().read(verificationServiceProvider);
    auto request = service->document();
    co_return co_await request;
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace hub::profile
