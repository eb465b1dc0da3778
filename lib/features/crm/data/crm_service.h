#pragma once
// CrmService: the CRM's one client of the "/crm/" endpoints. Each method
// sends one request and hands back the answer as a record (a JSON object),
// a list of records or the bytes of a CSV export; a body of another shape
// throws. Request failures propagate unchanged.
//
// Five lead operations work offline: listLeads, getLead, createLead,
// updateLead and createLeadActivity use the local CRM tables while the
// device is offline, and for a lead known only by its local id (created
// offline, not yet synced) even while online. A write to the local tables
// schedules a sync to send it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/offline/offline_saving.h"
#include "features/crm/data/crm_analytics.h"
#include "features/crm/data/crm_broadcast.h"
#include "features/crm/data/crm_bulk_change.h"
#include "features/crm/data/crm_lead_ref.h"
#include "features/crm/data/crm_list_row.h"
#include "features/crm/data/crm_stages.h"
#include "features/crm/data/crm_summary.h"
#include "features/crm/data/crm_tag.h"
#include "platform/intl/date_time.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider.h"

namespace hub::crm {

using CrmLead = nlohmann::json;
using CrmActivity = nlohmann::json;
using CsvBytes = platform::http::Bytes;

// What an action that needs the back end reports for a lead created on this
// device and not yet synced: offline, or online while its sync fails, so it
// names no cause.
inline constexpr const char* kNotSyncedMessage =
    "This lead has not reached the server yet; try again once it has synced";

// What converting a lead made: the client (for bookings) and the accounting
// contact (for invoices), each when the answer names it.
struct LeadConversion {
  std::optional<std::int64_t> clientId;
  std::optional<std::int64_t> accountingContactId;
};

// A logged activity as the activity sheet sends it; "outcome" only when
// chosen, "next_follow_up_at" (UTC) only when set.
struct CrmActivityDraft {
  std::string activityType;
  std::string summary;
  std::string outcome;
  std::optional<platform::DateTime> nextFollowUp;

  nlohmann::json toJson() const;
};

// A lead moved to another stage, with the reason when the user gave one
// for a lost lead: {"stage", "lost_reason"}.
struct CrmStageChange {
  std::string stage;
  std::optional<std::string> lostReason;

  nlohmann::json toJson() const;
};

// An activity's summary and outcome as edited; an emptied outcome goes as
// null, so that clearing it clears it.
struct CrmActivityEdit {
  std::string summary;
  std::optional<std::string> outcome;

  nlohmann::json toJson() const;
};

struct LeadFilters {
  std::string search;
  bool openOnly = false;
  bool followUpsDue = false;
  std::optional<std::int64_t> staleDays;
  std::string tag;
  std::optional<std::int64_t> assignedTo;
};

struct ContactFilters {
  std::string search;
  std::string lifecycle;
  std::string tag;
  std::optional<std::int64_t> staleDays;
  bool followUpsDue = false;
  std::optional<std::int64_t> assignedTo;
};

class CrmService {
 public:
  CrmService(std::shared_ptr<ApiClient> api, offline::OfflineSaving saving)
      : api_(std::move(api)), saving_(std::move(saving)) {}

  // Summary, contacts and analytics.
  engine::Task<nlohmann::json> getSummary();
  engine::Task<CrmSummary> readSummary();
  // Always 20 a page.
  engine::Task<nlohmann::json> listContacts(std::int64_t page, ContactFilters filters = {});
  engine::Task<CrmRowsPage> listContactRows(std::int64_t page, ContactFilters filters = {});
  engine::Task<nlohmann::json> getAnalytics();
  engine::Task<CrmAnalytics> readAnalytics();
  engine::Task<CsvBytes> exportAnalyticsCsv();

  // Leads. Offline, listLeads gives every local lead matching the stage and
  // the search (name, case-blind, or phone) at once, whatever the page.
  engine::Task<nlohmann::json> listLeads(std::int64_t page, std::int64_t pageSize,
                                         std::optional<std::string> stage = std::nullopt, LeadFilters filters = {});
  // The same page as list rows.
  engine::Task<CrmRowsPage> listLeadRows(std::int64_t page, std::int64_t pageSize,
                                         std::optional<std::string> stage = std::nullopt, LeadFilters filters = {});
  engine::Task<CrmLead> getLead(CrmLeadRef lead);
  engine::Task<CrmLead> createLead(nlohmann::json lead);
  // The quick add: a "new" lead of the name and, when given, the phone. Gives
  // the lead's id (a local one when it was kept on this device).
  engine::Task<CrmLeadRef> quickAddLead(std::string name, std::string phone);
  engine::Task<CrmLead> updateLead(CrmLeadRef lead, nlohmann::json changes);
  engine::Task<void> changeLeadStage(CrmLeadRef lead, CrmStageChange change);
  // Also drops the lead from the local store, so it is neither listed
  // offline nor sent again by the sync.
  engine::Task<void> deleteLead(std::int64_t leadId);
  // A body with "delete" true drops its "ids" from the local store too.
  engine::Task<nlohmann::json> bulkUpdateLeads(nlohmann::json body);
  engine::Task<nlohmann::json> bulkUpdateLeads(CrmBulkChange change, std::vector<std::int64_t> ids);
  engine::Task<CsvBytes> exportLeadsCsv(std::optional<std::string> stage = std::nullopt,
                                        std::optional<std::string> tag = std::nullopt);
  engine::Task<std::vector<nlohmann::json>> getStageHistory(std::int64_t leadId);
  engine::Task<LeadConversion> convertLead(std::int64_t leadId);
  engine::Task<nlohmann::json> mergeLead(std::int64_t leadId, std::int64_t clientId);
  engine::Task<CrmLead> createLeadFromOrder(std::int64_t orderId);
  // The id for a request only the back end can answer (convert, merge,
  // delete): the lead's server id; a lead the back end does not know yet
  // fails as a request without a network would.
  engine::Task<std::int64_t> requireServerId(CrmLeadRef lead);

  // Activities.
  engine::Task<std::vector<CrmActivity>> listLeadActivities(std::int64_t leadId);
  // A lead's timeline as this device knows it: the back end's activities
  // (online, for a lead it knows) followed by those logged here that wait for
  // the sync ("sync_status" "pending"). Offline, or for a lead not yet
  // synced, only the waiting ones.
  engine::Task<std::vector<CrmActivity>> leadTimeline(CrmLeadRef lead);
  // Offline (or for a lead not yet synced) the activity waits in the local
  // store; a lead the store does not hold is refused.
  engine::Task<CrmActivity> createLeadActivity(CrmLeadRef lead, nlohmann::json activity);
  // The sheet's draft, as createLeadActivity and createClientActivity send it.
  engine::Task<CrmActivity> logLeadActivity(CrmLeadRef lead, CrmActivityDraft activity);
  engine::Task<CrmActivity> updateActivity(std::int64_t leadId, std::int64_t activityId, nlohmann::json changes);
  engine::Task<void> editActivity(std::int64_t leadId, std::int64_t activityId, CrmActivityEdit edit);
  engine::Task<void> deleteActivity(std::int64_t leadId, std::int64_t activityId);
  engine::Task<std::vector<CrmActivity>> listClientActivities(std::int64_t clientId);
  engine::Task<CrmActivity> createClientActivity(std::int64_t clientId, nlohmann::json activity);
  engine::Task<CrmActivity> logClientActivity(std::int64_t clientId, CrmActivityDraft activity);
  engine::Task<CrmActivity> updateClientActivity(std::int64_t clientId, std::int64_t activityId,
                                                 nlohmann::json changes);
  engine::Task<void> deleteClientActivity(std::int64_t clientId, std::int64_t activityId);
  // The answer's integer "chat_room_id", or none.
  engine::Task<std::optional<std::int64_t>> getClientChatRoom(std::int64_t clientId);

  // Import, stages, tags, duplicates and broadcasts.
  // The CSV text sent from memory as the one part "file".
  engine::Task<nlohmann::json> previewImport(std::string csvText);
  // Confirms the import once (core/offline/create_once.h): the answer, or
  // {"created": n} when a lost confirm's leads are found, lead by lead, for
  // the preview's `validRows`. `checking` is called when that lookup starts.
  engine::Task<nlohmann::json> confirmImport(std::string previewToken, std::vector<nlohmann::json> validRows,
                                             std::function<void()> checking = {});
  engine::Task<std::vector<nlohmann::json>> listPipelineStages();
  engine::Task<std::vector<nlohmann::json>> updatePipelineStages(std::vector<nlohmann::json> stages);
  engine::Task<std::vector<nlohmann::json>> listTags();
  engine::Task<std::vector<CrmTag>> tagRecords();
  engine::Task<nlohmann::json> createTag(std::string name);
  engine::Task<nlohmann::json> renameTag(std::int64_t tagId, std::string name);
  engine::Task<void> deleteTag(std::int64_t tagId);
  engine::Task<nlohmann::json> getDuplicates();
  // Leads of this device in conflict with the server: how many, and the
  // local id of one of them. None without a local store.
  engine::Task<std::int64_t> countLeadConflicts();
  engine::Task<std::optional<std::string>> firstLeadConflictLocalId();
  // The audience body goes out with its keys in the order written.
  engine::Task<nlohmann::json> previewBroadcast(nlohmann::ordered_json body);
  engine::Task<nlohmann::json> sendBroadcast(nlohmann::ordered_json body);
  // The farmer's own active marketplace products a broadcast can be narrowed
  // to: the records of the answer's "items" (the first 50).
  engine::Task<std::vector<nlohmann::json>> listBroadcastProducts();
  // The same, typed: the preview of an audience, the count a send reached
  // (as sent, "0" when absent) and the products with an id.
  engine::Task<CrmBroadcastPreview> previewBroadcastTo(CrmBroadcastAudience audience);
  engine::Task<std::string> sendBroadcastTo(CrmBroadcastAudience audience);
  engine::Task<std::vector<CrmBroadcastProduct>> broadcastProducts();

 private:
  // The server id the lead goes by now: its own, or the one the local store
  // learnt for its local id; none while the lead exists only locally.
  engine::Task<std::optional<std::int64_t>> serverIdOf(CrmLeadRef lead);
  // The server's page of leads.
  engine::Task<nlohmann::json> serverLeads(std::int64_t page, std::int64_t pageSize, std::optional<std::string> stage,
                                           LeadFilters filters);

  std::shared_ptr<ApiClient> api_;
  offline::OfflineSaving saving_;
};

std::shared_ptr<CrmService> createCrmService(platform::Ref ref);

inline const auto crmServiceProvider =
    platform::Provider<std::shared_ptr<CrmService>>(createCrmService, "crmServiceProvider");

// The farmer's pipeline stages and tags, fetched once and kept until a screen
// that changes them invalidates the provider.
engine::Task<std::vector<CrmStage>> fetchCrmPipelineStages(platform::Ref ref);
engine::Task<std::vector<CrmTag>> fetchCrmTags(platform::Ref ref);

inline const auto crmPipelineStagesProvider =
    platform::FutureProvider<std::vector<CrmStage>>(fetchCrmPipelineStages, "crmPipelineStagesProvider");
inline const auto crmTagsProvider = platform::FutureProvider<std::vector<CrmTag>>(fetchCrmTags, "crmTagsProvider");

}  // namespace hub::crm
