#pragma once
// CrmLeadLocalRepository: CRM leads kept in `crm_leads` while the device is
// offline. Leads travel as maps (the back end's lead record); the table keeps
// the listed fields as columns and the whole lead as `payload_json`.
//
// A lead map is, in order (later keys win): "id" (the server id, or the
// local id before upload), "local_id", the columns "name", "contact_phone",
// "contact_email", "stage", "priority", "notes", "sync_status", then every
// entry of the stored payload.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"

namespace hub::offline {

class CrmLeadLocalRepository {
 public:
  // A new pending lead (stage "new", priority "normal" unless given).
  engine::Task<nlohmann::json> createLocal(nlohmann::json lead) const;
  // Puts `changes` over the lead found by `getById(leadId)`; a synced lead
  // becomes modified, any other keeps its state; the local version goes up.
  // Throws "Lead not found locally" / "Lead row missing".
  engine::Task<nlohmann::json> updateLocal(nlohmann::json leadId, nlohmann::json changes) const;
  // Live leads, the most recently updated first.
  engine::Task<std::vector<nlohmann::json>> listLeads() const;
  // listLeads' leads holding only `members` of their lead map: read and
  // shaped on the database's thread, a payload's other members never built
  // (a list of ten thousand leads reads what its rows show, not each whole).
  engine::Task<std::vector<nlohmann::json>> listLeadMembers(std::set<std::string, std::less<>> members) const;
  // By server id (a number or its digits) or by local id; deleted rows too.
  engine::Task<std::optional<nlohmann::json>> getById(nlohmann::json id) const;
  // Raw rows waiting for the push (pending or modified, live).
  engine::Task<std::vector<nlohmann::json>> pendingLeads() const;
  engine::Task<void> markSynced(std::string localId, std::int64_t serverId, nlohmann::json serverLead) const;
  engine::Task<std::optional<std::int64_t>> serverIdForLocal(std::string localId) const;
  // Drops the lead the server deleted, with the activities waiting for it,
  // so that it is neither listed offline nor sent again. Nothing without an
  // open database.
  engine::Task<void> removeByServerId(std::int64_t serverId) const;
  engine::Task<std::int64_t> countConflicts() const;
  engine::Task<std::optional<std::string>> firstConflictLocalId() const;
  // The lead pull's merge: a locally modified lead older than the server's
  // becomes a conflict; an unchanged one is overwritten; a new one inserted.
  engine::Task<void> upsertFromServer(nlohmann::json serverLead) const;

  // The lead map of a stored row. Throws LocalRowError when the stored
  // payload is not a JSON object.
  static nlohmann::json rowToLead(const nlohmann::json& row);
};

const CrmLeadLocalRepository& crmLeadLocalRepository();

}  // namespace hub::offline
