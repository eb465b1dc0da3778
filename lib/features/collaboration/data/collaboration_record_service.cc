/*
 * Sends a collaboration's hatch and loss records as creates that go out once, and falls back on a
 * row in the device's database when no answer can be had; activity records go straight to the
 * server. recordHatch and recordLoss each pack the request and the matching local write into a
 * Create, and createOnceOrKeep runs it: post, sort a failure with failedHow, then raise it or keep
 * the row. After a failed post the order is row, attempt, forgotten online record, sync.
 */
#include "features/collaboration/data/collaboration_record_service.h"

#include <functional>

#include "core/network/api_client_provider.h"
#include "core/network/api_request_error.h"
#include "core/network/ordered_json_body.h"
#include "core/offline/create_once.h"
#include "core/offline/local_database.h"
#include "core/offline/sync_create_attempts.h"
#include "engine/async/life.h"
#include "features/collaboration/data/collaboration_hatch_local_repository.h"
#include "features/collaboration/data/collaboration_loss_local_repository.h"
#include "features/collaboration/data/collaboration_offline_entities.h"
#include "features/collaboration/data/collaboration_paths.h"

namespace hub::collaboration {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr int kWaitsForApproval = 202;

// What became of a create that failed online.
enum class Failed {
  refused,         // an answer of the server, or no server to speak to safely: raised
  notSent,         // the request never went: a pending row
  mayHaveReached,  // it went and its answer is missing: a pending row the push looks up first
};

// Rethrows the stored failure so that the catch clauses can sort it by type. createOnceOrKeep asks
// twice: first whether to raise it, later whether the push has to look the record up.
Failed failedHow(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const offline::CreateNotConfirmed&) {
    return Failed::mayHaveReached;
  } catch (const ApiRequestError& e) {
    switch (e.kind()) {
      // No connection was made in time, so nothing was sent and the push can post without a
      // look-up.
      case ApiErrorKind::connectionTimeout: return Failed::notSent;
      // Once sending may have begun, a missing answer doesn't tell whether the server stored the
      // record; treating it as not sent could create it twice.
      case ApiErrorKind::sendTimeout:
      case ApiErrorKind::receiveTimeout:
      case ApiErrorKind::connectionError: return Failed::mayHaveReached;
      default: return Failed::refused;
    }
  } catch (...) {
    return Failed::refused;
  }
}

const offline::OfflineEntity& childEntity(const std::string& table) {
  for (const offline::OfflineEntity* e : collaborationChildOfflineEntities())
    if (e->table == table) return *e;
  throw std::logic_error("No offline entity " + table);
}

// The local loss row takes the quantity as a double, while the value stays a DecimalAmount. A
// quantity left out stays empty and doesn't become 0.
std::optional<double> quantityOf(const std::optional<DecimalAmount>& q) {
  return q ? std::optional<double>(q->toDouble()) : std::nullopt;
}

bool waitsForApproval(const ApiResponse& answer) { return answer.statusCode == kWaitsForApproval; }

}  // namespace

// One create, ready for both ways. createOnceOrKeep takes it by reference and keep reads its
// captures from here, so it must live until that task has ended.
struct CollaborationRecordService::Create {
  std::int64_t id = 0;
  std::string table;  // the device's table, whose entity says how the push looks it up
  std::string suffix;
  ordered_json body;
  // Writes the pending row; gives its local id.
  std::function<engine::Task<std::string>()> keep;
};

engine::Task<offline::SavedWhere> CollaborationRecordService::createOnceOrKeep(const Create& c) const {
  const offline::OfflineEntity& entity = childEntity(c.table);
  const std::string path = collaborationPath(c.id, c.suffix);
  // The dump and parse turn the ordered body into plain json, whose keys are sorted, so the
  // subject doesn't depend on key order; the body that is posted keeps its own order.
  offline::OnlineCreate online{.kind = c.table,
                               .subject = json{{"collaboration", c.id}, {"body", json::parse(c.body.dump())}},
                               .path = path,
                               .body = c.body,
                               .lookUp = offline::listedCreate(path, *entity.push.findCreate)};
  std::exception_ptr sendFailure;
  auto api = api_;
  auto saving = saving_.save(
      [&]() -> engine::Task<void> {
        try {
          auto posting = offline::createOnce(*api, online);
          co_await posting;
        } catch (const engine::Cancelled&) {
          // A cancelled task isn't a failed request: it must not lead to a row on the device.
          throw;
        } catch (...) {
          sendFailure = std::current_exception();
        }
        // A refusal leaves here as an exception. The other two kinds end the branch normally, and
        // their row is written after save has returned.
        if (sendFailure && failedHow(sendFailure) == Failed::refused) std::rethrow_exception(sendFailure);
      },
      [&]() -> engine::Task<void> {
        try {
          auto keeping = c.keep();
          co_await keeping;
        } catch (const engine::Cancelled&) {
          throw;
        } catch (...) {
          // Nothing was sent: what failed is that the server cannot be reached.
          throw std::runtime_error(kNoConnection);
        }
      });
  const offline::SavedWhere where = co_await saving;
  if (!sendFailure) co_return where;

  // Online, and the request did not get its answer: the push takes it over.
  std::string rowId;
  try {
    auto keeping = c.keep();
    rowId = co_await keeping;
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    // The row could not be written either; the caller gets the request's failure, not the one of
    // the write.
    std::rethrow_exception(sendFailure);
  }
  // A row whose request never went needs no look-up, so just the uncertain case records the sent
  // body under the row's id for the push.
  if (failedHow(sendFailure) == Failed::mayHaveReached) {
    if (auto db = offline::LocalDatabase::databaseIfReady()) {
      auto recording = offline::SyncCreateAttempts(db).record(c.table, rowId, json::parse(c.body.dump()));
      co_await recording;
    }
  }
  // The device's row is the create from now on: the online record of it goes.
  auto forgetting = offline::forgetOnlineCreate(online);
  co_await forgetting;
  // Comes last, so that the attempt is already recorded beside the row when the push is asked for.
  saving_.scheduleSync();
  co_return offline::SavedWhere::device;
}

// With id 7 the request goes to "/collaborations/7/hatch-records". The Create is a local of this
// coroutine, and awaiting here keeps it alive while createOnceOrKeep uses it.
engine::Task<offline::SavedWhere> CollaborationRecordService::recordHatch(std::int64_t id, HatchEntry entry) const {
  Create create{.id = id, .table = "collaboration_hatch_records", .suffix = "/hatch-records", .body = entry.body()};
  create.keep = [id, entry]() -> engine::Task<std::string> {
    const offline::CollaborationHatchLocalRepository repository;  // lives while its write runs
    auto creating = repository.createHatch(entry.chicksHatched, id, entry.notes);
    const auto row = co_await creating;
    co_return row.id;
  };
  auto saving = createOnceOrKeep(create);
  co_return co_await saving;
}

engine::Task<offline::SavedWhere> CollaborationRecordService::recordLoss(std::int64_t id, LossEntry entry) const {
  Create create{.id = id, .table = "collaboration_loss_records", .suffix = "/loss-records", .body = entry.body()};
  create.keep = [id, entry]() -> engine::Task<std::string> {
    const offline::CollaborationLossLocalRepository repository;  // lives while its write runs
    auto creating =
        repository.createLoss(id, entry.itemType, entry.notes, quantityOf(entry.quantity), entry.valueAmount);
    const auto row = co_await creating;
    co_return row.id;
  };
  auto saving = createOnceOrKeep(create);
  co_return co_await saving;
}

engine::Task<void> CollaborationRecordService::addActivity(std::int64_t id, ActivityEntry entry) const {
  auto posting = api_->post(collaborationPath(id, "/activity-records"), orderedJsonBody(entry.body()));
  co_await posting;
}

// An answer with 202 gives true, one with 200 gives false; a failed request raises and nothing is
// kept on the device.
engine::Task<bool> CollaborationRecordService::editActivity(std::int64_t id, std::int64_t recordId,
                                                            ActivityEntry entry) const {
  auto patching = api_->patch(collaborationPath(id, "/activity-records/" + std::to_string(recordId)),
                              orderedJsonBody(entry.body()));
  const ApiResponse answer = co_await patching;
  co_return waitsForApproval(answer);
}

engine::Task<bool> CollaborationRecordService::deleteActivity(std::int64_t id, std::int64_t recordId) const {
  auto deleting = api_->del(collaborationPath(id, "/activity-records/" + std::to_string(recordId)));
  const ApiResponse answer = co_await deleting;
  co_return waitsForApproval(answer);
}

std::shared_ptr<CollaborationRecordService> createCollaborationRecordService(platform::Ref ref) {
  return std::make_shared<CollaborationRecordService>(ref.watch(apiClientProvider), offline::OfflineSaving::of(ref));
}

}  // namespace hub::collaboration
