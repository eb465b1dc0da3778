#include "core/offline/create_once.h"

#include <glib.h>

#include <exception>
#include <memory>

#include "core/network/format_api_error.h"
#include "core/network/ordered_json_body.h"
#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/online_create_attempts.h"
#include "core/offline/own_create_lookup.h"
#include "engine/async/life.h"

namespace hub::offline {

using engine::Task;
using nlohmann::json;

namespace {

// One record per kind, subject and account; the subject may be long (an
// import's rows), so it is kept as its digest.
std::string createKeyOf(const OnlineCreate& c) {
  const auto owner = LocalOwner::current();
  const std::string subject = c.subject.dump();
  gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, subject.c_str(), gssize(subject.size()));
  std::string key = c.kind + "/" + (owner ? std::to_string(*owner) : std::string("-")) + "/" + digest;
  g_free(digest);
  return key;
}

std::string freshIdempotencyKey() {
  gchar* uuid = g_uuid_string_random();
  std::string key = uuid;
  g_free(uuid);
  return key;
}

// The server took nothing: it refused the create outright (a 4xx answer
// other than a conflict, which may say the record exists), or the request
// never got through (no connection made, a certificate refused).
bool storedNothing(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const ApiRequestError& error) {
    const int status = error.statusCode();
    if (status >= 400 && status < 500 && status != 409) return true;
    return error.kind() == ApiErrorKind::connectionTimeout || error.kind() == ApiErrorKind::badCertificate;
  } catch (...) {
  }
  return false;
}

}  // namespace

CreateNotConfirmed::CreateNotConfirmed(const std::string& reason)
    : std::runtime_error("This may already have been saved, and it could not be checked yet (" + reason +
                         "). Try again: it is checked before it is sent again.") {}

Task<void> forgetOnlineCreate(const OnlineCreate& create) {
  OnlineCreateAttempts attempts(LocalDatabase::databaseIfReady());
  auto forgetting = attempts.forget(createKeyOf(create));
  co_await forgetting;
}

CreateLookUp listedCreate(std::string path, OfflineCreateLookup rules) {
  auto shared = std::make_shared<const OfflineCreateLookup>(std::move(rules));
  return [path = std::move(path), shared](ApiClient& client, std::vector<json> sent,
                                          std::int64_t since) -> Task<std::optional<FoundCreate>> {
    auto finding = findCreatedRecord(client, path, *shared, LocalOwner::current(), std::move(sent), since);
    co_return co_await finding;
  };
}

Task<CreateOutcome> createOnce(ApiClient& client, OnlineCreate create, std::function<void()> checking) {
  OnlineCreateAttempts attempts(LocalDatabase::databaseIfReady());
  const std::string key = createKeyOf(create);
  const json shape = create.shape.is_null() ? json(create.body) : create.shape;

  // Looks the record up for what the attempts so far sent, `shape` last.
  auto lookUp = [&](const OnlineCreateAttempt& earlier) -> Task<std::optional<FoundCreate>> {
    if (checking) checking();
    std::vector<json> sent = earlier.sent;
    std::erase(sent, shape);
    sent.push_back(shape);
    std::optional<FoundCreate> found;
    std::exception_ptr failed;
    try {
      auto finding = create.lookUp(client, std::move(sent), earlier.firstSentAt - kOwnCreateClockSkewMillis);
      found = co_await finding;
    } catch (const engine::Cancelled&) {
      throw;
    } catch (...) {
      failed = std::current_exception();
    }
    if (failed) throw CreateNotConfirmed(formatApiError(failed));
    co_return found;
  };

  auto finding = attempts.find(key);
  std::optional<OnlineCreateAttempt> earlier = co_await finding;
  if (earlier && !earlier->sent.empty() && create.lookUp) {
    auto looking = lookUp(*earlier);
    std::optional<FoundCreate> found = co_await looking;
    if (found) {
      auto forgetting = attempts.forget(key);
      co_await forgetting;
      // A record of an earlier body of the subject settles that create; the
      // one asked for now is another and goes on.
      if (found->holdsCurrent) co_return CreateOutcome{std::move(found->record), true};
      earlier.reset();
    }
  }
  const std::string idempotencyKey = earlier ? earlier->idempotencyKey : freshIdempotencyKey();
  // Known before the request goes: whatever becomes of its answer, the
  // next attempt looks for what this one sent.
  auto noting = attempts.record(key, idempotencyKey, shape);
  co_await noting;
  RequestOptions options;
  options.headers.set("Idempotency-Key", idempotencyKey);
  std::exception_ptr failed;
  ApiResponse answer;
  try {
    auto posting = client.post(create.path, orderedJsonBody(create.body), {}, std::move(options));
    answer = co_await posting;
  } catch (const engine::Cancelled&) {
    throw;  // the record stays: the next attempt looks first
  } catch (...) {
    failed = std::current_exception();
  }
  if (!failed) {
    auto forgetting = attempts.forget(key);
    co_await forgetting;
    co_return CreateOutcome{std::move(answer.data), false};
  }
  if (storedNothing(failed)) {
    auto withdrawing = attempts.withdraw(key, shape);
    co_await withdrawing;
    std::rethrow_exception(failed);
  }
  // It may have been saved: look before the user is told anything.
  if (create.lookUp) {
    auto rereading = attempts.find(key);
    std::optional<OnlineCreateAttempt> now = co_await rereading;
    if (now) {
      auto looking = lookUp(*now);
      std::optional<FoundCreate> found = co_await looking;
      if (found) {
        auto forgetting = attempts.forget(key);
        co_await forgetting;
        co_return CreateOutcome{std::move(found->record), true};
      }
    }
  }
  std::rethrow_exception(failed);
}

}  // namespace hub::offline
