/*
 * Sends a drafted question to the server or stores it on the device, and tells the caller which
 * happened. The body is built once, then posted if the connectivity check passes; a failed post is
 * classified to decide between storing the same body and raising the error. It also gathers the
 * farms a question can be attached to, from the device first and then from the server.
 */
#include "features/knowledge/data/question_asking.h"

#include "core/network/api_request_error.h"
#include "core/offline/local_database.h"
#include "core/offline/sync_create_attempts.h"
#include "features/knowledge/data/knowledge_request_local_repository.h"
#include "platform/json/json_fields.h"

namespace hub::knowledge {

namespace {

struct PostFailure {
  bool queue = false;           // kept on the device for the sync
  bool mayHaveReached = false;  // the server may hold it already
};

// A failed connection, a time-out or a server failure keeps the question;
// a refusal does not. Only a connection that was never made sent nothing.
PostFailure classify(std::exception_ptr error) {
  // Rethrowing is how the stored exception's type is recovered; an error of any other type falls
  // through to the default result, which keeps nothing.
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    switch (e.kind()) {
      case ApiErrorKind::connectionTimeout: return {.queue = true, .mayHaveReached = false};
      case ApiErrorKind::sendTimeout:
      case ApiErrorKind::receiveTimeout:
      case ApiErrorKind::connectionError: return {.queue = true, .mayHaveReached = true};
      default: break;
    }
    if (e.statusCode() >= 500) return {.queue = true, .mayHaveReached = true};
  } catch (...) {
  }
  return {};
}

// A farm without an integer id is dropped, since the draft refers to a farm by that id.
std::vector<AskFarm> farmsOf(const std::vector<nlohmann::json>& maps) {
  std::vector<AskFarm> out;
  for (const auto& farm : maps)
    if (auto id = platform::optionalInt(farm, "id"))
      out.push_back({.id = *id, .name = platform::textOr(farm, "name", "")});
  return out;
}

}  // namespace

engine::Task<AskOutcome> QuestionAsking::ask(QuestionDraft draft) {
  const nlohmann::ordered_json payload = questionPayload(draft);
  auto checking = saving_.online();
  if (!co_await checking) {
    co_await keepOnDevice(payload, false);
    co_return AskOutcome::savedOffline;
  }
  std::exception_ptr failure;
  try {
    auto posting = service_->askQuestion(payload);
    co_await posting;
  } catch (const engine::Cancelled&) {
    // Cancellation is passed on before the general handler, so it is never classified as a failed
    // post.
    throw;
  } catch (...) {
    // The error is carried out of the handler because C++ forbids co_await inside a catch block,
    // and keeping the question has to be awaited.
    failure = std::current_exception();
  }
  if (!failure) co_return AskOutcome::posted;
  const PostFailure kind = classify(failure);
  if (!kind.queue) std::rethrow_exception(failure);
  co_await keepOnDevice(payload, kind.mayHaveReached);
  co_return AskOutcome::queued;
}

engine::Task<void> QuestionAsking::keepOnDevice(nlohmann::ordered_json payload, bool mayHaveReachedServer) {
  // Dumping and parsing converts the ordered body to plain json, which sorts its keys; the values
  // stay the same.
  const nlohmann::json body = nlohmann::json::parse(payload.dump());
  auto creating = offline::knowledgeRequestLocalRepository().createFromPayload(body);
  const auto row = co_await creating;
  if (mayHaveReachedServer) {
    if (auto db = offline::LocalDatabase::databaseIfReady()) {
      // The attempt is filed under the new row's id, so the row has to be created first.
      auto recording = offline::SyncCreateAttempts(db).record("knowledge_requests", row.id, body);
      co_await recording;
    }
  }
  // Scheduled last, once the row and any attempt are written.
  saving_.scheduleSync();
}

engine::Task<std::vector<AskFarm>> QuestionAsking::farms() {
  auto reading = farms_->localFarms();
  std::vector<AskFarm> shown = farmsOf(co_await reading);
  try {
    auto checking = saving_.online();
    if (co_await checking) {
      auto listing = farms_->serverFarms();
      // An online answer replaces the device's list even when it is empty; a failure before this
      // assignment leaves the device's list in place.
      shown = farmsOf(co_await listing);
    }
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
  }
  co_return shown;
}

std::shared_ptr<QuestionAsking> createQuestionAsking(platform::Ref ref) {
  return std::make_shared<QuestionAsking>(ref.watch(knowledgeServiceProvider),
                                          ref.watch(farms::farmListServiceProvider), offline::OfflineSaving::of(ref));
}

}  // namespace hub::knowledge
