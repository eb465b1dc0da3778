#pragma once
// OfflineEntity: everything the local store and the sync know about one kind
// of record kept offline: its table, how its rows go up to the server and how
// the server's records come down. The schema, the synced-table lists, the
// push and the pull read these declarations (offline_entities.h), so a new
// entity is one declaration and one registry line
// (docs/adding-an-offline-entity.md).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/offline/row_push.h"
#include "engine/async/task.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

struct SyncPass;

struct OfflineColumn {
  std::string name;
  std::string type;  // SQL type with its constraints and default: "TEXT NOT NULL DEFAULT 'new'"
  // Upgrade steps that add the column to an older file's table (step N
  // brings version N to N + 1); none: the table always had it.
  std::vector<int> addedInSteps = {};
};

struct OfflineIndex {
  std::string name;
  std::string columns;
};

// What a request of the push is built from. Ids are the server's integers;
// 0 where there is none yet (a create) or no parent.
struct PushTarget {
  const platform::sqlite::Row& row;
  std::int64_t serverId = 0;
  std::int64_t parentServerId = 0;
};
using PathFor = std::function<std::string(const PushTarget&)>;
using BodyFor = std::function<nlohmann::json(const platform::sqlite::Row&)>;

struct OfflineRequest {
  const char* method = "POST";  // POST, PUT or PATCH
  PathFor path;
  BodyFor body;  // may throw (UnexpectedAnswer) for a row the server could not take
};

// The record a row belongs to on the server (a farm's log, a lead's
// activity). A row whose parent has no server id yet waits for it.
struct OfflineParent {
  std::string table;
  std::string localIdColumn;   // the parent's local id
  std::string serverIdColumn;  // the parent's server id, when the row keeps it (read first)
};

// Which rows one sweep of the push takes, and how a failure settles.
struct OfflineSweep {
  std::vector<std::string> statuses = {"pending", "modified"};
  std::string where = "deleted_at IS NULL";
  bool retryErrors = true;  // "error" rows whose backoff has passed go too
  FailurePolicy onFailure = FailurePolicy::markError;
  bool reportsProgress = true;
};

enum class MarksSyncing { always, createsOnly, never };

// How a create that may have reached the server (an attempt went out and no
// complete answer came back: sync_create_attempts.h, or its row was "syncing"
// when the pass started) is found there before it is sent again: the list
// that holds the entity's records is read for those created since the first
// attempt, and a record that holds what one of its attempts sent is its own
// and is adopted; it is sent again only when none does.
struct OfflineCreateLookup {
  PathFor listPath;
  std::vector<std::pair<std::string, std::string>> query = {};  // on every page (a seller's own listings)
  // The query key that takes the window's start in epoch milliseconds, where
  // the list takes one; otherwise only the record's "created_at" bounds it.
  std::string sinceKey = {};
  // Keys of what was sent that identify the record: it must hold each as it
  // was sent (an absent key counts as null). Empty: every key sent. Any
  // other key sent is compared only where the record shows it, for lists
  // that carry fewer keys than the create sends.
  std::vector<std::string> identifyingKeys = {};
  // For a list that holds other people's records too (a room's messages): the
  // record's key naming its author, who must be the signed-in user. Empty
  // for a list of the account's own records.
  std::string authorKey = {};
  // The list answers whole, in one answer without pages or a "total" (a
  // buyer's orders): its "items" are every record there is.
  bool wholeList = false;
};

struct OfflinePush {
  OfflineSweep changes;
  std::optional<OfflineRequest> create;
  std::optional<OfflineRequest> update;  // none: a row is only ever created
  PathFor remove;                        // rows with deleted_at go up as this DELETE
  // A sweep of its own for deleted rows; without one they ride with changes.
  std::optional<OfflineSweep> deletions;
  MarksSyncing marksSyncing = MarksSyncing::always;
  // How a create's answer settles the row: its "id" (refused unless an
  // integer where integerId) and its "version" (1 when it sends none).
  bool integerId = false;
  bool storesVersion = true;
  std::string answerColumn;               // keeps every answer whole (create and update)
  platform::sqlite::Row extraOnCreate{};  // columns a create's success also writes
  // Created once and never updated: a row that holds its server id was
  // delivered and is settled instead of sent.
  bool deliveredOnce = false;
  std::optional<OfflineCreateLookup> findCreate;
  // Runs before the create request (a farm's logo upload) and gives the body.
  std::function<engine::Task<nlohmann::json>(SyncPass&, platform::sqlite::Row, nlohmann::json body)> prepareCreate;
  // An upload of its own (the daily-log outbox); everything above is unused.
  std::function<engine::Task<void>(SyncPass&)> custom;
};

struct OfflinePull {
  std::string path;                       // the list, paged, with updated_since
  std::vector<const char*> copiedFields;  // what a server record writes to the row
  bool everyPass = false;                 // pulled by every pass, not only on request
  // A pull of its own (a read cache, a repository's merge); replaces the above.
  std::function<engine::Task<void>(SyncPass&)> custom;
};

enum class ConflictRule {
  none,             // the server's record is taken as it is
  localEditsFirst,  // merge_decision.h: a local change is never overwritten
};

// What the conflict page's "Use Server" writes of the server's record
// (conflict_resolution.h).
enum class ServerCopy {
  columns,            // its values of the table's columns
  payload,            // the whole record as payload_json alone: the other columns are this device's keys of it
  columnsAndPayload,  // both
};

struct OfflineConflicts {
  ServerCopy useServer = ServerCopy::columns;
  // The status "Keep Local" gives a row carrying deleted_at: the one in which
  // the push sends its deletion.
  const char* keptDeletion = "deleted";
};

struct OfflineEntity {
  std::string table;
  std::vector<OfflineColumn> columns;  // in table order
  std::vector<std::string> constraints = {};
  std::vector<OfflineIndex> indexes = {};
  // Upgrade steps that create the table in an older file; none: version 1 had it.
  std::vector<int> createdInSteps = {};
  bool ownerScoped = true;  // owner_user_id, see local_owner.h
  ConflictRule conflictRule = ConflictRule::localEditsFirst;
  OfflineConflicts conflicts = {};
  std::optional<OfflineParent> parent = {};
  // Tables whose rows name this one as their parent: a create hands them its
  // new server id.
  std::vector<std::string> children = {};
  OfflinePush push = {};
  std::optional<OfflinePull> pull = {};
};

// The columns of a synced table: the local and the server key, the entity's
// own columns, then the seven columns of synchronisation state.
std::vector<OfflineColumn> syncedColumns(std::vector<OfflineColumn> own);
// A table's indexes on sync_status and server_id, named idx_<prefix>_….
std::vector<OfflineIndex> syncIndexes(const std::string& prefix);

// A stored server id as the integer the paths take; fails (UnexpectedAnswer)
// for anything else, so no stored text ever becomes part of a path.
std::int64_t storedServerId(const nlohmann::json& value);
// The row's values of `keys`, as a body.
nlohmann::json pickColumns(const platform::sqlite::Row& row, std::initializer_list<const char*> keys);
// Null or empty text.
bool isBlank(const nlohmann::json& value);

}  // namespace hub::offline
