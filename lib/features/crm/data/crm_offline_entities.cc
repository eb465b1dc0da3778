/*
 * Describes to the offline sync how leads and their activities are stored and sent. Each
 * description is one constant holding the table's columns, its indexes and the requests that push
 * its rows. Leads are created, updated and pulled; activities are created under their lead and
 * have neither an update request nor a pull. Both build their request bodies through one helper
 * that prefers the stored payload over the columns.
 */
#include "features/crm/data/crm_offline_entities.h"

#include "core/offline/sync_failure.h"
#include "features/crm/data/crm_lead_pull.h"
#include "platform/json/nesting_limited_parse.h"

namespace hub::crm {

using nlohmann::json;
using offline::ConflictRule;
using offline::FailurePolicy;
using offline::MarksSyncing;
using offline::OfflineCreateLookup;
using offline::OfflineEntity;
using offline::OfflineParent;
using offline::OfflinePull;
using offline::OfflineRequest;
using offline::OfflineSweep;
using offline::pickColumns;
using offline::PushTarget;
using offline::syncIndexes;
using offline::UnexpectedAnswer;
using platform::sqlite::Row;

namespace {

// The stored payload when there is one (it must be an object), else the columns.
json crmBody(const Row& r, std::initializer_list<const char*> keys) {
  // A null payload falls back to the named columns. A payload that is present but is not text,
  // does not parse or is not an object throws instead, so a damaged record is not replaced by the
  // few fields the columns hold.
  const json text = r.value("payload_json", json());
  if (text.is_null()) return pickColumns(r, keys);
  json parsed = text.is_string() ? platform::tryParseJson(text.get<std::string>()).value_or(json()) : json();
  if (!parsed.is_object()) throw UnexpectedAnswer("Stored payload is not a JSON object");
  return parsed;
}

// A refusal makes the row "error" (its badge says so) and it backs off like
// every other row; nothing marks a CRM row "syncing".
OfflineSweep crmSweep(const char* where) {
  // The where text is the entity's own condition on the rows to push. Leads use it to leave out
  // rows with deleted_at set; activities pass an empty one.
  return {.where = where, .retryErrors = true, .onFailure = FailurePolicy::markError, .reportsProgress = false};
}

std::string activitiesPath(const PushTarget& t) {
  // Serves both the create and the lookup for an earlier create, so the two address the same lead.
  // It needs the parent's server id, which is why an activity has to wait for its lead.
  return "/crm/leads/" + std::to_string(t.parentServerId) + "/activities";
}

}  // namespace

const OfflineEntity& crmLeadOfflineEntity() {
  // Built on the first call and shared by later ones, so callers can hold the reference for as
  // long as the program runs.
  static const OfflineEntity entity{
      .table = "crm_leads",
      // The leads' own column order, older than the shared layout.
      .columns = {{"id", "TEXT PRIMARY KEY"},
                  {"server_id", "INTEGER"},
                  {"name", "TEXT NOT NULL"},
                  {"contact_phone", "TEXT"},
                  {"contact_email", "TEXT"},
                  {"stage", "TEXT NOT NULL DEFAULT 'new'"},
                  {"priority", "TEXT DEFAULT 'normal'"},
                  {"notes", "TEXT"},
                  {"payload_json", "TEXT"},
                  {"sync_status", "TEXT NOT NULL DEFAULT 'pending'"},
                  {"local_version", "INTEGER NOT NULL DEFAULT 1"},
                  {"server_version", "INTEGER"},
                  {"conflict_data", "TEXT", {7}},
                  {"created_at", "INTEGER NOT NULL"},
                  {"updated_at", "INTEGER NOT NULL"},
                  {"deleted_at", "INTEGER"}},
      .indexes = syncIndexes("crm_leads"),
      .createdInSteps = {6},
      // "Use Server" also keeps the server's record as the lead's payload.
      .conflicts = {.useServer = offline::ServerCopy::columnsAndPayload},
      .push =
          {
              .changes = crmSweep("deleted_at IS NULL"),
              .create = OfflineRequest{
                  .path = [](const PushTarget&) { return std::string("/crm/leads"); },
                  .body =
                      [](const Row& r) {
                        // The keys matter only for a row without a payload; otherwise the stored
                        // record goes up whole, with members that have no column of their own.
                        return crmBody(r, {"name", "contact_phone", "contact_email", "stage", "priority", "notes"});
                      }},
              .update = OfflineRequest{
                  .method = "PUT",
                  .path = [](const PushTarget& t) { return "/crm/leads/" + std::to_string(t.serverId); },
                  .body =
                      [](const Row& r) {
                        // An update sends the same full body as a create, not just the changed
                        // fields, so edits have to be merged into the payload before the push.
                        return crmBody(r, {"name", "contact_phone", "contact_email", "stage", "priority", "notes"});
                      }},
              .marksSyncing = MarksSyncing::never,
              .integerId = true,
              .storesVersion = false,
              .answerColumn = "payload_json",
              .findCreate = OfflineCreateLookup{.listPath = [](const PushTarget&) { return std::string("/crm/leads"); },
                                                .identifyingKeys = {"name"}},
          },
      .pull = OfflinePull{.everyPass = true, .custom = pullCrmLeads},
  };
  return entity;
}

const OfflineEntity& crmActivityOfflineEntity() {
  // The parent link is kept in two columns: lead_local_id points at the lead's row on the device
  // and lead_server_id holds the server's number. An activity written for a lead made offline can
  // therefore be stored before that number exists. The table has no conflict_data or deleted_at
  // column, which fits the conflict rule of none and the lack of updates.
  static const OfflineEntity entity{
      .table = "crm_activities",
      .columns = {{"id", "TEXT PRIMARY KEY"},
                  {"server_id", "INTEGER"},
                  {"lead_server_id", "INTEGER"},
                  {"lead_local_id", "TEXT"},
                  {"activity_type", "TEXT NOT NULL DEFAULT 'note'"},
                  {"summary", "TEXT NOT NULL"},
                  {"payload_json", "TEXT"},
                  {"sync_status", "TEXT NOT NULL DEFAULT 'pending'"},
                  {"local_version", "INTEGER NOT NULL DEFAULT 1"},
                  {"created_at", "INTEGER NOT NULL"},
                  {"updated_at", "INTEGER NOT NULL"}},
      .indexes = {{"idx_crm_activities_sync_status", "sync_status"}},
      .createdInSteps = {6},
      .conflictRule = ConflictRule::none,
      .parent =
          OfflineParent{.table = "crm_leads", .localIdColumn = "lead_local_id", .serverIdColumn = "lead_server_id"},
      // Activities are only ever created.
      .push =
          {
              .changes = crmSweep(""),
              .create = OfflineRequest{.path = activitiesPath,
                                       .body =
                                           [](const Row& r) {
                                             // Without a payload only the type and the summary are
                                             // sent, since the table has no columns for an outcome
                                             // or a follow-up date.
                                             return crmBody(r, {"activity_type", "summary"});
                                           }},
              .marksSyncing = MarksSyncing::never,
              .integerId = true,
              .storesVersion = false,
              .findCreate = OfflineCreateLookup{.listPath = activitiesPath, .identifyingKeys = {"summary"}},
          },
  };
  return entity;
}

}  // namespace hub::crm
