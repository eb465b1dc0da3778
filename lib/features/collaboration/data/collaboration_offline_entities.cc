/*
 * Describes to the offline layer how collaborations and their child records are stored in local
 * tables and sent to the server. Most children come from one builder and are pushed as a create
 * until they have a server id. The manual distribution is spelled out separately: it is sent with
 * PUT, and its condition does not look at the server id, so having one does not rule a row out.
 * Child paths are built from the parent's server id, which is why their conditions require it. The
 * descriptors are static objects built on first use, and the collaboration's own descriptor builds
 * the children first to list their tables.
 */
#include "features/collaboration/data/collaboration_offline_entities.h"

#include "core/offline/sync_failure.h"
#include "platform/json/nesting_limited_parse.h"

namespace hub::collaboration {

using nlohmann::json;
using offline::isBlank;
using offline::OfflineColumn;
using offline::OfflineCreateLookup;
using offline::OfflineEntity;
using offline::OfflineIndex;
using offline::OfflineParent;
using offline::OfflinePull;
using offline::OfflineRequest;
using offline::pickColumns;
using offline::PushTarget;
using offline::syncedColumns;
using offline::syncIndexes;
using offline::UnexpectedAnswer;
using platform::sqlite::Row;

namespace {

// These column names must match the ones collaborationChildColumns() adds and the one the push
// conditions test; a rename has to touch all three places.
const OfflineParent kCollaborationParent{
    .table = "collaborations", .localIdColumn = "collaboration_local_id", .serverIdColumn = "collaboration_server_id"};

// Puts the two parent keys in front of the child's own columns, then lets syncedColumns() complete
// the list. Both keys may be null in the table: a child can be stored before its collaboration has
// a server id.
std::vector<OfflineColumn> collaborationChildColumns(std::vector<OfflineColumn> own) {
  own.insert(own.begin(), {{"collaboration_local_id", "TEXT"}, {"collaboration_server_id", "INTEGER"}});
  return syncedColumns(std::move(own));
}

// The prefix "collab_sales" gives "idx_collab_sales_sync_status" and
// "idx_collab_sales_collab_server". SQLite index names are unique across a database, not per
// table, so each child needs a prefix of its own.
std::vector<OfflineIndex> collaborationChildIndexes(const std::string& prefix) {
  return {{"idx_" + prefix + "_sync_status", "sync_status"},
          {"idx_" + prefix + "_collab_server", "collaboration_server_id"}};
}

// For parent server id 7 and "/sales" this gives "/collaborations/7/sales". It is meaningful only
// once the parent has its server id, which the push conditions ensure.
std::string collaborationPath(const PushTarget& t, const char* rest) {
  return "/collaborations/" + std::to_string(t.parentServerId) + rest;
}

// Children are created once: the wire format has no update for them.
// A child's list shows fewer keys than its create sends: `identifying` are
// those it shows.
OfflineEntity collaborationRecord(std::string table, const std::string& prefix, std::vector<OfflineColumn> own,
                                  const char* path, std::vector<const char*> keys,
                                  std::vector<std::string> identifying) {
  // The lambdas below capture `path` and the entries of `keys` as bare pointers and live as long
  // as the entity, so callers must pass string literals or other text that is never freed. The
  // push condition takes rows that are not deleted, whose collaboration has a server id and which
  // have none themselves. A delivered row therefore drops out once its server id is stored.
  // Creating and looking up use the same path.
  return OfflineEntity{
      .table = std::move(table),
      .columns = collaborationChildColumns(std::move(own)),
      .indexes = collaborationChildIndexes(prefix),
      .createdInSteps = {1},
      .parent = kCollaborationParent,
      .push =
          {
              .changes = {.where = "deleted_at IS NULL AND collaboration_server_id IS NOT NULL AND server_id IS NULL"},
              .create = OfflineRequest{.path = [path](const PushTarget& t) { return collaborationPath(t, path); },
                                       .body =
                                           [keys](const Row& r) {
                                             json body = json::object();
                                             // A column missing from the row is sent as null, so
                                             // the body has every key in `keys`. Columns left out
                                             // of `keys`, such as "sold_at" or "paid_at", stay on
                                             // the device.
                                             for (const char* k : keys) body[k] = r.value(k, json());
                                             return body;
                                           }},
              .deliveredOnce = true,
              .findCreate =
                  OfflineCreateLookup{.listPath = [path](const PushTarget& t) { return collaborationPath(t, path); },
                                      .identifyingKeys = std::move(identifying)},
          },
  };
}

// The column holds the whole list as JSON text. A value that is not text and a text that does not
// parse both become null here, so they fail the same array test below.
json manualDistributionBody(const Row& r) {
  json items = r["items_json"].is_string() ? platform::tryParseJson(r["items_json"].get<std::string>()).value_or(json())
                                           : json();
  bool ok = items.is_array();
  // One item that is not an object rejects the whole list: [{"user_id": 3}, 4] fails. An empty
  // list passes and is sent as such. The keys inside the items are not checked.
  if (ok)
    for (const auto& i : items) ok = ok && i.is_object();
  // Throwing here means no body is returned, so a damaged row does not replace the distribution
  // with a partial one.
  if (!ok) throw UnexpectedAnswer("Manual distribution items are not a list of objects");
  return json{{"items", items}};
}

}  // namespace

// The entities are local statics because the returned vector holds pointers to them, and callers
// may keep those pointers. C++ makes their first initialization safe when several threads call at
// once.
const std::vector<const OfflineEntity*>& collaborationChildOfflineEntities() {
  // Here the identifying keys are the same as the keys sent. "contributed_at" is a local column
  // and is in neither list.
  static const OfflineEntity contributions =
      collaborationRecord("collaboration_contributions", "collab_contrib",
                          {{"contribution_type", "TEXT NOT NULL"},
                           {"quantity", "REAL"},
                           {"unit", "TEXT"},
                           {"value_amount", "REAL NOT NULL"},
                           {"notes", "TEXT"},
                           {"contributed_at", "INTEGER"}},
                          "/contributions", {"contribution_type", "quantity", "unit", "value_amount", "notes"},
                          {"contribution_type", "quantity", "unit", "value_amount", "notes"});
  static const OfflineEntity sales =
      collaborationRecord("collaboration_sales", "collab_sales",
                          {{"description", "TEXT NOT NULL"},
                           {"total_revenue", "REAL NOT NULL"},
                           {"external_reference", "TEXT"},
                           {"sold_at", "INTEGER"}},
                          "/sales", {"description", "total_revenue", "external_reference"},
                          {"description", "total_revenue", "external_reference"});
  // The notes are sent but do not identify the expense: type and amount do.
  static const OfflineEntity expenses = collaborationRecord(
      "collaboration_expenses", "collab_exp",
      {{"expense_type", "TEXT NOT NULL"}, {"amount", "REAL NOT NULL"}, {"notes", "TEXT"}, {"incurred_at", "INTEGER"}},
      "/expenses", {"expense_type", "amount", "notes"}, {"expense_type", "amount"});
  // The count of chicks is the only identifying key; the notes are sent without being one, and
  // "record_date" is not sent.
  static const OfflineEntity hatchRecords =
      collaborationRecord("collaboration_hatch_records", "collab_hatch",
                          {{"chicks_hatched", "INTEGER NOT NULL"}, {"notes", "TEXT"}, {"record_date", "INTEGER"}},
                          "/hatch-records", {"chicks_hatched", "notes"}, {"chicks_hatched"});
  // "value_amount" and "notes" are sent without being identifying keys. Quantity and value may be
  // null in the table, so the body can carry null for them.
  static const OfflineEntity lossRecords = collaborationRecord(
      "collaboration_loss_records", "collab_loss",
      {{"item_type", "TEXT NOT NULL"},
       {"quantity", "REAL"},
       {"value_amount", "REAL"},
       {"notes", "TEXT"},
       {"record_date", "INTEGER"}},
      "/loss-records", {"item_type", "quantity", "value_amount", "notes"}, {"item_type", "quantity"});
  // "user_id" and "notes" go up in the body, while the amount alone identifies the payout in the
  // list.
  static const OfflineEntity payouts = collaborationRecord(
      "collaboration_payouts", "collab_payout",
      {{"user_id", "INTEGER NOT NULL"}, {"amount", "REAL NOT NULL"}, {"notes", "TEXT"}, {"paid_at", "INTEGER"}},
      "/payouts", {"user_id", "amount", "notes"}, {"amount"});
  // The manual split replaces the collaboration's whole distribution.
  static const OfflineEntity manualDistribution{
      .table = "collaboration_manual_distributions",
      .columns = collaborationChildColumns({{"items_json", "TEXT NOT NULL"}}),
      .indexes = collaborationChildIndexes("collab_manual_dist"),
      .createdInSteps = {1, 2},
      .parent = kCollaborationParent,
      .push =
          {
              .changes = {.where = "deleted_at IS NULL AND collaboration_server_id IS NOT NULL",
                          .reportsProgress = false},
              .create =
                  OfflineRequest{
                      .method = "PUT",
                      .path = [](const PushTarget& t) { return collaborationPath(t, "/manual-distribution"); },
                      .body = manualDistributionBody},
          },
  };
  // The order matters: it is the push order, and the collaboration entity copies its list of child
  // tables from it. A new child has to be added here as well as declared above, or neither
  // function will know of it.
  static const std::vector<const OfflineEntity*> children = {
      &contributions, &sales, &expenses, &hatchRecords, &lossRecords, &payouts, &manualDistribution};
  return children;
}

const OfflineEntity& collaborationOfflineEntity() {
  // Built in a lambda so that the child tables can be added before the entity becomes const. It
  // runs once, on the first call.
  static const OfflineEntity entity = [] {
    OfflineEntity e{
        .table = "collaborations",
        .columns = syncedColumns({{"name", "TEXT NOT NULL"},
                                  {"purpose", "TEXT NOT NULL"},
                                  {"status", "TEXT NOT NULL DEFAULT 'active'"},
                                  {"distribution_mode", "TEXT NOT NULL DEFAULT 'proportional'"},
                                  {"currency", "TEXT NOT NULL DEFAULT 'MWK'"}}),
        .indexes = syncIndexes("collaborations"),
        .createdInSteps = {1},
        .push =
            {
                .create = OfflineRequest{.path = [](const PushTarget&) { return std::string("/collaborations/"); },
                                         .body =
                                             [](const Row& r) {
                                               // A blank currency goes as "MWK", the same as the
                                               // column's default, and any other is sent as stored.
                                               // Name and purpose have no such fallback and go as
                                               // null when the row lacks them.
                                               json currency = r.value("currency", json());
                                               return json{{"name", r.value("name", json())},
                                                           {"purpose", r.value("purpose", json())},
                                                           {"currency", isBlank(currency) ? json("MWK") : currency}};
                                             }},
                .update = OfflineRequest{
                    .method = "PATCH",
                    .path = [](const PushTarget& t) { return "/collaborations/" + std::to_string(t.serverId); },
                    .body =
                        [](const Row& r) {
                          // Status and distribution mode are sent by the update only; the create
                          // body above leaves them out.
                          return pickColumns(r, {"name", "purpose", "status", "distribution_mode", "currency"});
                        }},
                .integerId = true,
                // Every collaboration the user is in: only those the user owns count.
                .findCreate =
                    OfflineCreateLookup{.listPath = [](const PushTarget&) { return std::string("/collaborations/"); },
                                        .identifyingKeys = {"name", "purpose"},
                                        .authorKey = "owner_id"},
            },
        .pull = OfflinePull{.path = "/collaborations",
                            .copiedFields = {"name", "purpose", "status", "distribution_mode", "currency"}},
    };
    // Children are listed by table name, in push order. Taking the names from the child entities
    // keeps this list in step with them.
    for (const OfflineEntity* child : collaborationChildOfflineEntities()) e.children.push_back(child->table);
    return e;
  }();
  return entity;
}

}  // namespace hub::collaboration
