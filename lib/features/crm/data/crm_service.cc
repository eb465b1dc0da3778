/*
 * Carries out the CRM's reads and writes, choosing between the server and the device's store.
 * Operations on a lead first resolve its server id and then ask whether the device is online; if
 * either is lacking they work on the local store, and local writes schedule a sync once they are
 * saved. Client activities, imports, stages, tags and broadcasts go to the server without that
 * choice. Answers pass through two shape checks before they reach a caller, and the typed methods
 * wrap the JSON ones and decode their results.
 */
#include "features/crm/data/crm_service.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"
#include "core/offline/create_once.h"
#include "core/offline/local_database.h"
#include "core/offline/local_database_unavailable.h"
#include "core/utils/text.h"
#include "engine/async/promise.h"
#include "features/crm/data/crm_activity_local_repository.h"
#include "features/crm/data/crm_lead_local_repository.h"
#include "features/crm/data/crm_paths.h"
#include "features/crm/data/local_lead_filters.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::crm {
namespace {

using nlohmann::json;

// Callers read members from the result without checking its type, so anything but an object, null
// included, is refused here.
json mapAnswer(const ApiResponse& response) {
  if (!response.data.is_object()) throw std::runtime_error("The answer is not a record");
  return response.data;
}

// One entry that is not an object fails the whole list; an empty array is a valid answer and gives
// an empty vector.
std::vector<json> listAnswer(const ApiResponse& response) {
  if (!response.data.is_array()) throw std::runtime_error("The answer is not a list");
  for (const auto& item : response.data) {
    if (!item.is_object()) throw std::runtime_error("The answer holds an entry that is not a record");
  }
  return response.data.get<std::vector<json>>();
}

const offline::CrmLeadLocalRepository& localLeads() { return offline::crmLeadLocalRepository(); }

// Used ahead of a local write, so that the caller gets the offline CRM message when the database
// is not ready.
void requireLocalDatabase() {
  if (!offline::LocalDatabase::databaseIfReady())
    throw offline::LocalDatabaseUnavailable(offline::kOfflineCrmUnavailableMessage);
}

// A member as text, as the offline search reads it ("" when absent).
std::string textOf(const json& lead, const char* key) {
  const json* value = platform::member(lead, key);
  if (!value || value->is_null()) return {};
  return value->is_string() ? value->get<std::string>() : platform::textAsReceived(*value);
}

// Offline updates run one after another: each merges its changes into the
// lead as the previous one left it, so overlapping edits keep both changes.
engine::Task<json> serialisedLocalUpdate(json key, json changes) {
  // The tail is shared by updates of all leads, not kept per lead. It is read and replaced with no
  // wait in between, so each call queues behind the one just before it. With edits A, B and C, B
  // waits for A's promise and C for B's, even when they touch different leads.
  static std::optional<engine::Promise<void>> tail;
  std::optional<engine::Promise<void>> previous = tail;
  engine::Promise<void> mine;
  tail = mine;
  if (previous) {
    auto waiting = previous->task();
    // A failure while waiting is dropped: the earlier edit's outcome belongs to its own caller and
    // must not stop this one.
    try {
      co_await waiting;
    } catch (...) {
    }
  }
  std::optional<json> result;
  std::exception_ptr error;
  // The exception is held back rather than thrown at once, because the promise below has to be
  // resolved first.
  try {
    auto updating = localLeads().updateLocal(std::move(key), std::move(changes));
    result = co_await updating;
  } catch (...) {
    error = std::current_exception();
  }
  // Must run on success and failure alike. If an error left the function before this line, the
  // next update would wait for ever and so would those queued after it.
  mine.resolve();
  if (error) std::rethrow_exception(error);
  co_return std::move(*result);
}

}  // namespace

// An integer reference is answered without touching the store. A local id is looked up there, and
// the result is empty for a lead that has no server id yet. The dereference is valid because a
// reference without an integer holds a text.
engine::Task<std::optional<std::int64_t>> CrmService::serverIdOf(CrmLeadRef lead) {
  if (auto id = lead.serverId()) co_return *id;
  auto looking = localLeads().serverIdForLocal(*lead.localId());
  co_return co_await looking;
}

// Summary, contacts and analytics.

engine::Task<json> CrmService::getSummary() {
  // The client handle is copied into the coroutine's frame, so nothing is read through this object
  // after the wait. The other requests follow the same pattern.
  auto api = api_;
  co_return mapAnswer(co_await api->get(crm_paths::collection("summary")));
}

// Filters that are not set are left out of the query rather than sent empty. The optional numbers
// are tested for presence, so a staleDays of 0 is still sent as "0". The page size is fixed at 20.
engine::Task<json> CrmService::listContacts(std::int64_t page, ContactFilters filters) {
  QueryParameters query{{"page", std::to_string(page)}, {"page_size", "20"}};
  if (!filters.search.empty()) query.emplace_back("search", filters.search);
  if (!filters.tag.empty()) query.emplace_back("tag", filters.tag);
  if (!filters.lifecycle.empty()) query.emplace_back("lifecycle", filters.lifecycle);
  if (filters.staleDays) query.emplace_back("stale_days", std::to_string(*filters.staleDays));
  if (filters.assignedTo) query.emplace_back("assigned_to", std::to_string(*filters.assignedTo));
  if (filters.followUpsDue) query.emplace_back("follow_ups_due", "true");
  auto api = api_;
  co_return mapAnswer(co_await api->get(crm_paths::collection("contacts"), std::move(query)));
}

engine::Task<json> CrmService::getAnalytics() {
  auto api = api_;
  co_return mapAnswer(co_await api->get(crm_paths::collection("analytics")));
}

// The body is passed on as raw bytes, with no check of its shape.
engine::Task<CsvBytes> CrmService::exportAnalyticsCsv() {
  auto api = api_;
  auto response = co_await api->downloadBytes(crm_paths::collection("analytics") + "/export");
  co_return std::move(response.bytes);
}

// Leads.

namespace {

// Which kept leads the offline list shows: those of the stage, passing the
// filters, with the search in the name (case-blind) or the phone.
class KeptLeadsListed {
 public:
  // Stage and filters are held by reference and must outlive this object; both callers keep them
  // in their own coroutine frame. The search is lowered once and the time read once, so one
  // listing judges its leads against the same moment.
  KeptLeadsListed(const std::optional<std::string>& stage, const LeadFilters& filters)
      : stage_(stage), filters_(filters), needle_(toLowerCase(filters.search)), now_(platform::DateTime::now()) {}

  // The tests are joined by "and", and an unset or empty stage lets each stage through. Searching
  // "ANN" finds the name "Joanna", since both sides are lowered, while the phone is compared with
  // the search exactly as typed.
  bool operator()(const json& lead) const {
    if (stage_ && !stage_->empty() && textOf(lead, "stage") != *stage_) return false;
    if (!localLeadMatches(lead, filters_, now_)) return false;
    return needle_.empty() || toLowerCase(textOf(lead, "name")).find(needle_) != std::string::npos ||
           textOf(lead, "contact_phone").find(filters_.search) != std::string::npos;
  }

 private:
  const std::optional<std::string>& stage_;
  const LeadFilters& filters_;
  std::string needle_;
  platform::DateTime now_;
};

// The members of a lead map that KeptLeadsListed and CrmListRow::fromLead read.
std::set<std::string, std::less<>> listedLeadMembers() {
  // listLeadRows loads just these members from the store. A field newly read by the filter or by
  // the row decoder has to be added here too, or it will look absent offline.
  return {"id",   "name",      "stage",       "contact_phone",      "contact_email", "next_follow_up_at",
          "tags", "tag_names", "sync_status", "assigned_to_user_id"};
}

}  // namespace

// Offline the filtered list comes back in one piece: page and pageSize are echoed but not applied,
// and total counts the items returned. With 45 kept leads of which 30 match, the answer holds 30
// items and a total of 30. Online the server does the paging and filtering.
engine::Task<json> CrmService::listLeads(std::int64_t page, std::int64_t pageSize, std::optional<std::string> stage,
                                         LeadFilters filters) {
  auto checking = saving_.online();
  if (!co_await checking) {
    requireLocalLeadFilters(filters);
    auto reading = localLeads().listLeads();
    auto all = co_await reading;
    const KeptLeadsListed listed(stage, filters);
    json items = json::array();
    for (auto& lead : all)
      if (listed(lead)) items.push_back(std::move(lead));
    // Counted before the list is moved into the answer, because the move leaves items empty.
    const auto total = items.size();
    json answer{{"items", std::move(items)}, {"total", total}, {"page", page}, {"page_size", pageSize}};
    co_return answer;
  }
  auto asking = serverLeads(page, pageSize, std::move(stage), std::move(filters));
  co_return co_await asking;
}

// Shared by listLeads and listLeadRows, which have both found the device online before calling it.
// It makes no such check itself and has no fallback to the store.
engine::Task<json> CrmService::serverLeads(std::int64_t page, std::int64_t pageSize, std::optional<std::string> stage,
                                           LeadFilters filters) {
  QueryParameters query{{"page", std::to_string(page)}, {"page_size", std::to_string(pageSize)}};
  if (!filters.search.empty()) query.emplace_back("search", filters.search);
  if (stage && !stage->empty()) query.emplace_back("stage", *stage);
  if (filters.openOnly) query.emplace_back("open_only", "true");
  if (filters.followUpsDue) query.emplace_back("follow_ups_due", "true");
  if (filters.staleDays) query.emplace_back("stale_days", std::to_string(*filters.staleDays));
  if (!filters.tag.empty()) query.emplace_back("tag", filters.tag);
  if (filters.assignedTo) query.emplace_back("assigned_to", std::to_string(*filters.assignedTo));
  auto api = api_;
  co_return mapAnswer(co_await api->get(crm_paths::leads(), std::move(query)));
}

// The server is asked only when the lead has a server id and the device is online. Otherwise the
// local copy is returned, found under whichever id the caller gave. A failed request is passed to
// the caller and does not fall back to the local copy.
engine::Task<CrmLead> CrmService::getLead(CrmLeadRef lead) {
  auto resolving = serverIdOf(lead);
  const auto serverId = co_await resolving;
  if (serverId) {
    auto checking = saving_.online();
    if (co_await checking) {
      auto api = api_;
      co_return mapAnswer(co_await api->get(crm_paths::lead(*serverId)));
    }
  }
  auto finding = localLeads().getById(lead.storeKey());
  auto found = co_await finding;
  if (!found) throw std::runtime_error("Lead not found offline");
  co_return std::move(*found);
}

// Online, the lead goes straight to the server and no local row is written here. Offline, it is
// stored first and left for the sync to send.
engine::Task<CrmLead> CrmService::createLead(json lead) {
  auto checking = saving_.online();
  if (!co_await checking) {
    // Copied before the wait so that scheduling the sync afterwards does not go through this
    // object.
    auto saving = saving_;
    auto creating = localLeads().createLocal(std::move(lead));
    auto created = co_await creating;
    // Runs only once the row is stored; if the local create throws, no sync is scheduled.
    saving.scheduleSync();
    co_return created;
  }
  auto api = api_;
  co_return mapAnswer(co_await api->post(crm_paths::leads(), std::move(lead)));
}

// A lead without a server id is edited in the store even when the device is online, since there is
// no path to send it to. A local reference whose lead has since been given a server id goes to the
// server like an integer one. Local edits go through the queue so that overlapping changes are
// merged in turn.
engine::Task<CrmLead> CrmService::updateLead(CrmLeadRef lead, json changes) {
  auto resolving = serverIdOf(lead);
  const auto serverId = co_await resolving;
  if (serverId) {
    auto checking = saving_.online();
    if (co_await checking) {
      auto api = api_;
      co_return mapAnswer(co_await api->put(crm_paths::lead(*serverId), std::move(changes)));
    }
  }
  auto saving = saving_;
  auto updating = serialisedLocalUpdate(lead.storeKey(), std::move(changes));
  auto updated = co_await updating;
  saving.scheduleSync();
  co_return updated;
}

engine::Task<void> CrmService::deleteLead(std::int64_t leadId) {
  auto api = api_;
  // The server goes first: if it refuses, the exception leaves the method and the local copy
  // stays.
  co_await api->del(crm_paths::lead(leadId));
  auto removing = localLeads().removeByServerId(leadId);
  co_await removing;
}

engine::Task<json> CrmService::bulkUpdateLeads(json body) {
  std::vector<std::int64_t> deleted;
  // The ids are gathered now because the body is moved into the request below. "delete" has to be
  // the boolean true, and entries that are not integers are passed over: [4, "x", 9] gives 4 and
  // 9.
  if (body.is_object() && body.value("delete", json()) == true && body.value("ids", json()).is_array()) {
    for (const auto& id : body["ids"])
      if (id.is_number_integer()) deleted.push_back(id.get<std::int64_t>());
  }
  auto api = api_;
  auto answer = mapAnswer(co_await api->post(crm_paths::leads() + "/bulk", std::move(body)));
  // Reached only after the server has accepted the change, so a failed bulk delete removes nothing
  // from the device. For other bulk changes the list is empty.
  for (const auto id : deleted) {
    auto removing = localLeads().removeByServerId(id);
    co_await removing;
  }
  co_return answer;
}

// The reason is left out when unset, so a plain stage change does not touch that member.
json CrmStageChange::toJson() const {
  json changes = json::object();
  changes["stage"] = stage;
  if (lostReason) changes["lost_reason"] = *lostReason;
  return changes;
}

// Unlike the reason of a stage change, the outcome is present even when unset, as an explicit
// null.
json CrmActivityEdit::toJson() const {
  json changes = json::object();
  changes["summary"] = summary;
  changes["outcome"] = outcome ? json(*outcome) : json(nullptr);
  return changes;
}

engine::Task<void> CrmService::editActivity(std::int64_t leadId, std::int64_t activityId, CrmActivityEdit edit) {
  auto updating = updateActivity(leadId, activityId, edit.toJson());
  co_await updating;
}

// Goes through updateLead, so a stage can also be changed offline or on a lead that has no server
// id; the change is then merged into the local row.
engine::Task<void> CrmService::changeLeadStage(CrmLeadRef lead, CrmStageChange change) {
  auto updating = updateLead(std::move(lead), change.toJson());
  co_await updating;
}

// An empty phone is left out instead of being sent as "". The reference returned holds whichever
// kind of id the created record carries, so callers must be ready for a local one after an offline
// create.
engine::Task<CrmLeadRef> CrmService::quickAddLead(std::string name, std::string phone) {
  json lead = json::object();
  lead["name"] = std::move(name);
  if (!phone.empty()) lead["contact_phone"] = std::move(phone);
  lead["stage"] = "new";
  auto creating = createLead(std::move(lead));
  co_return CrmLeadRef::of(co_await creating);
}

engine::Task<CrmAnalytics> CrmService::readAnalytics() {
  auto reading = getAnalytics();
  co_return CrmAnalytics::fromJson(co_await reading);
}

engine::Task<CrmBroadcastPreview> CrmService::previewBroadcastTo(CrmBroadcastAudience audience) {
  auto asking = previewBroadcast(audience.toJson());
  co_return CrmBroadcastPreview::fromJson(co_await asking);
}

engine::Task<std::string> CrmService::sendBroadcastTo(CrmBroadcastAudience audience) {
  auto sending = sendBroadcast(audience.toJson());
  const json answer = co_await sending;
  // An answer without "sent" is reported as "0" rather than as a failure.
  const json* sent = platform::member(answer, "sent");
  co_return sent ? platform::textAsReceived(*sent) : "0";
}

engine::Task<std::vector<CrmBroadcastProduct>> CrmService::broadcastProducts() {
  auto listing = listBroadcastProducts();
  std::vector<CrmBroadcastProduct> products;
  // Products that cannot be decoded are skipped, so the list may be shorter than the one received.
  for (const auto& product : co_await listing)
    if (auto decoded = CrmBroadcastProduct::fromJson(product)) products.push_back(std::move(*decoded));
  co_return products;
}

engine::Task<std::vector<CrmTag>> CrmService::tagRecords() {
  auto listing = listTags();
  co_return CrmTag::listFrom(co_await listing);
}

engine::Task<CrmSummary> CrmService::readSummary() {
  auto reading = getSummary();
  co_return CrmSummary::fromJson(co_await reading);
}

engine::Task<CrmRowsPage> CrmService::listContactRows(std::int64_t page, ContactFilters filters) {
  auto listing = listContacts(page, std::move(filters));
  co_return CrmRowsPage::ofContacts(co_await listing);
}

// Makes the same choice as listLeads but returns decoded rows. Offline it reads only the members a
// row or a filter needs, which saves loading whole payloads, and again gives the full filtered
// list whatever the page asked for.
engine::Task<CrmRowsPage> CrmService::listLeadRows(std::int64_t page, std::int64_t pageSize,
                                                   std::optional<std::string> stage, LeadFilters filters) {
  auto checking = saving_.online();
  if (!co_await checking) {
    requireLocalLeadFilters(filters);
    auto reading = localLeads().listLeadMembers(listedLeadMembers());
    const auto kept = co_await reading;
    const KeptLeadsListed listed(stage, filters);
    CrmRowsPage rows;
    rows.rows.reserve(kept.size());
    for (const auto& lead : kept)
      if (listed(lead)) rows.rows.push_back(CrmListRow::fromLead(lead));
    // A filtered list keeps no room for the leads it left out.
    if (rows.rows.size() < kept.size()) rows.rows.shrink_to_fit();
    rows.total = std::int64_t(rows.rows.size());
    co_return rows;
  }
  auto asking = serverLeads(page, pageSize, std::move(stage), std::move(filters));
  co_return CrmRowsPage::ofLeads(co_await asking);
}

// Not a coroutine: the body is built at once and handed over by value, so the returned task does
// not depend on change or ids, which end with this call.
engine::Task<json> CrmService::bulkUpdateLeads(CrmBulkChange change, std::vector<std::int64_t> ids) {
  return bulkUpdateLeads(change.toJson(ids));
}

engine::Task<CsvBytes> CrmService::exportLeadsCsv(std::optional<std::string> stage, std::optional<std::string> tag) {
  QueryParameters query;
  // An empty stage or tag counts as unset, so the export is then not narrowed by it.
  if (stage && !stage->empty()) query.emplace_back("stage", *stage);
  if (tag && !tag->empty()) query.emplace_back("tag", *tag);
  auto api = api_;
  auto response = co_await api->downloadBytes(crm_paths::leads() + "/export", std::move(query));
  co_return std::move(response.bytes);
}

engine::Task<std::vector<json>> CrmService::getStageHistory(std::int64_t leadId) {
  auto api = api_;
  co_return listAnswer(co_await api->get(crm_paths::child("leads", leadId, "stage-history")));
}

// The follow-up is converted to UTC before it is written, so 10:00 at two hours ahead of UTC is
// sent as 08:00 UTC. An empty outcome and an unset date are left out.
json CrmActivityDraft::toJson() const {
  json activity = json::object();
  activity["activity_type"] = activityType;
  activity["summary"] = summary;
  if (!outcome.empty()) activity["outcome"] = outcome;
  if (nextFollowUp) activity["next_follow_up_at"] = nextFollowUp->toUtc().toIso8601();
  return activity;
}

engine::Task<CrmActivity> CrmService::logLeadActivity(CrmLeadRef lead, CrmActivityDraft activity) {
  auto creating = createLeadActivity(lead, activity.toJson());
  co_return co_await creating;
}

engine::Task<CrmActivity> CrmService::logClientActivity(std::int64_t clientId, CrmActivityDraft activity) {
  auto creating = createClientActivity(clientId, activity.toJson());
  co_return co_await creating;
}

engine::Task<LeadConversion> CrmService::convertLead(std::int64_t leadId) {
  auto api = api_;
  const json answer = mapAnswer(co_await api->post(crm_paths::child("leads", leadId, "convert")));
  // Either id may be absent from a successful answer; it is then left empty and does not count as
  // an error.
  co_return LeadConversion{.clientId = platform::optionalInt(answer, "client_id"),
                           .accountingContactId = platform::optionalInt(answer, "accounting_contact_id")};
}

engine::Task<json> CrmService::mergeLead(std::int64_t leadId, std::int64_t clientId) {
  auto api = api_;
  json body{{"client_id", clientId}};
  co_return mapAnswer(co_await api->post(crm_paths::child("leads", leadId, "merge"), std::move(body)));
}

engine::Task<CrmLead> CrmService::createLeadFromOrder(std::int64_t orderId) {
  auto api = api_;
  co_return mapAnswer(co_await api->post(crm_paths::leads() + "/from-order/" + std::to_string(orderId)));
}

// For actions that only the server can carry out: it turns a lead that has no server id yet into
// an error with a message of its own, so the caller receives a plain integer.
engine::Task<std::int64_t> CrmService::requireServerId(CrmLeadRef lead) {
  auto resolving = serverIdOf(lead);
  const auto serverId = co_await resolving;
  if (!serverId) throw std::runtime_error(kNotSyncedMessage);
  co_return *serverId;
}

// Activities.

engine::Task<std::vector<CrmActivity>> CrmService::listLeadActivities(std::int64_t leadId) {
  auto api = api_;
  co_return listAnswer(co_await api->get(crm_paths::child("leads", leadId, "activities")));
}

// Joins the server's activities with those still waiting on the device, the waiting ones last.
// Offline, or for a lead without a server id, only the waiting ones are returned. The parts are
// appended and not sorted by date.
engine::Task<std::vector<CrmActivity>> CrmService::leadTimeline(CrmLeadRef lead) {
  auto resolving = serverIdOf(lead);
  const auto serverId = co_await resolving;
  std::optional<std::string> localId = lead.localId();
  // A lead named by its integer may also have a row on the device whose activities are filed under
  // the local id, so that id is looked up. Without a ready database the step is skipped and the
  // server's part can still be shown.
  if (!localId && offline::LocalDatabase::databaseIfReady()) {
    auto finding = localLeads().getById(lead.storeKey());
    if (auto found = co_await finding) localId = platform::optionalText(*found, "local_id");
  }
  std::vector<CrmActivity> timeline;
  if (serverId) {
    auto checking = saving_.online();
    if (co_await checking) {
      auto listing = listLeadActivities(*serverId);
      timeline = co_await listing;
    }
  }
  // Both ids are passed because a waiting activity may be tied to its lead by either of them.
  auto waiting = offline::crmActivityLocalRepository().pendingForLead(localId, serverId);
  for (auto& activity : co_await waiting) timeline.push_back(std::move(activity));
  co_return timeline;
}

// Sends the activity directly when the lead has a server id and the device is online. In the other
// cases it is stored with the lead's local id, its server id, or both, so that the sync can find
// the parent later.
engine::Task<CrmActivity> CrmService::createLeadActivity(CrmLeadRef lead, json activity) {
  auto resolving = serverIdOf(lead);
  const auto serverId = co_await resolving;
  if (serverId) {
    auto checking = saving_.online();
    if (co_await checking) {
      auto api = api_;
      co_return mapAnswer(co_await api->post(crm_paths::child("leads", *serverId, "activities"), std::move(activity)));
    }
  }
  requireLocalDatabase();
  auto finding = localLeads().getById(lead.storeKey());
  auto found = co_await finding;
  // An activity without its lead would never be sent: refuse it.
  if (!found) throw std::runtime_error("Lead not found offline");
  const auto localId = platform::optionalText(*found, "local_id");
  const json& id = (*found)["id"];
  // The lead's "id" may be a local text, or absent, which reads here as null. In both cases no
  // server id is stored, and the activity stays tied to the lead by its local id.
  const auto leadServerId = id.is_number_integer() ? std::optional<std::int64_t>(id.get<std::int64_t>()) : std::nullopt;
  auto saving = saving_;
  auto creating = offline::crmActivityLocalRepository().createLocal(std::move(activity), localId, leadServerId);
  auto created = co_await creating;
  // Scheduled after the row exists, so that the sync has something to find; a failed create skips
  // it.
  saving.scheduleSync();
  co_return created;
}

engine::Task<CrmActivity> CrmService::updateActivity(std::int64_t leadId, std::int64_t activityId, json changes) {
  auto api = api_;
  co_return mapAnswer(
      co_await api->put(crm_paths::childItem("leads", leadId, "activities", activityId), std::move(changes)));
}

engine::Task<void> CrmService::deleteActivity(std::int64_t leadId, std::int64_t activityId) {
  auto api = api_;
  co_await api->del(crm_paths::childItem("leads", leadId, "activities", activityId));
}

engine::Task<std::vector<CrmActivity>> CrmService::listClientActivities(std::int64_t clientId) {
  auto api = api_;
  co_return listAnswer(co_await api->get(crm_paths::child("clients", clientId, "activities")));
}

// Activities of clients have no local store behind them here: when the request fails, the caller
// gets the error and nothing is kept for later.
engine::Task<CrmActivity> CrmService::createClientActivity(std::int64_t clientId, json activity) {
  auto api = api_;
  co_return mapAnswer(co_await api->post(crm_paths::child("clients", clientId, "activities"), std::move(activity)));
}

engine::Task<CrmActivity> CrmService::updateClientActivity(std::int64_t clientId, std::int64_t activityId,
                                                           json changes) {
  auto api = api_;
  co_return mapAnswer(
      co_await api->put(crm_paths::childItem("clients", clientId, "activities", activityId), std::move(changes)));
}

engine::Task<void> CrmService::deleteClientActivity(std::int64_t clientId, std::int64_t activityId) {
  auto api = api_;
  co_await api->del(crm_paths::childItem("clients", clientId, "activities", activityId));
}

engine::Task<std::optional<std::int64_t>> CrmService::getClientChatRoom(std::int64_t clientId) {
  auto api = api_;
  const auto answer = mapAnswer(co_await api->get(crm_paths::child("clients", clientId, "chat-room")));
  // Empty when the client has no chat room id in the answer, which callers must tell apart from a
  // failed request.
  co_return platform::optionalInt(answer, "chat_room_id");
}

// Import, stages, tags, duplicates and broadcasts.

engine::Task<json> CrmService::previewImport(std::string csvText) {
  CsvBytes bytes(csvText.begin(), csvText.end());
  auto api = api_;
  co_return mapAnswer(co_await api->uploadBytes(crm_paths::leads() + "/import/preview", "leads.csv", std::move(bytes)));
}

namespace {

// What identifies the lead of one preview row: its name, and its phone
// where the row has one.
json importedLeadShape(const json& row) {
  // A row without a name gets an explicit null, so the shape has that member in each case. The
  // phone is added only when it has a value, so a row without one is matched by name alone.
  json shape{{"name", row.value("name", json())}};
  if (const json* phone = platform::member(row, "contact_phone"); phone && !phone->is_null())
    shape["contact_phone"] = *phone;
  return shape;
}

// The import was saved when every row's lead is in the list, each a lead
// of its own, made since the first confirm went.
offline::CreateLookUp importedLeadsLookUp() {
  // Succeeds only as a whole: each row is looked up in turn, and the first one without a lead of
  // its own makes the result "not found". The since value is handed to each lookup, which keeps
  // older leads of the same name from counting.
  return [](ApiClient& client, std::vector<json> sent,
            std::int64_t since) -> engine::Task<std::optional<offline::FoundCreate>> {
    // Requires at least one entry in sent; the last one is walked row by row.
    const json rows = sent.back();
    const offline::OfflineCreateLookup rules{.identifyingKeys = {"name"}};
    // Shared between the loop and the check it passes on, so ids added after a row is found are
    // seen when the next row is looked up. With two rows named "Ann" and one new lead 11, the
    // first row takes 11 and the check reports it as held for the second, which then stays without
    // a match.
    auto taken = std::make_shared<std::vector<json>>();
    offline::HeldElsewhere heldByAnotherRow = [taken](const json& lead) -> engine::Task<bool> {
      co_return std::find(taken->begin(), taken->end(), lead["id"]) != taken->end();
    };
    for (const auto& row : rows) {
      auto finding =
          offline::findCreatedRecord(client, crm_paths::leads(), rules, std::nullopt, {row}, since, heldByAnotherRow);
      std::optional<offline::FoundCreate> found = co_await finding;
      if (!found) co_return std::nullopt;
      taken->push_back(found->record["id"]);
    }
    // Takes the place of the confirm's own answer, with one created lead counted per row.
    co_return offline::FoundCreate{json{{"created", rows.size()}}, true};
  };
}

}  // namespace

// The request carries only the preview token, so the rows serve to recognise the import: their
// reduced shapes are both its subject and what the lookup searches for. The same rows must
// therefore be passed when a confirm is repeated.
engine::Task<json> CrmService::confirmImport(std::string previewToken, std::vector<json> validRows,
                                             std::function<void()> checking) {
  auto api = api_;
  json shape = json::array();
  for (const auto& row : validRows) shape.push_back(importedLeadShape(row));
  offline::OnlineCreate create{.kind = "lead-import",
                               .subject = shape,
                               .path = crm_paths::leads() + "/import/confirm",
                               .body = json{{"preview_token", previewToken}},
                               .shape = shape,
                               .lookUp = importedLeadsLookUp()};
  auto confirming = offline::createOnce(*api, std::move(create), std::move(checking));
  // Wrapped as a response so that the answer, whether sent by the server or built by the lookup,
  // passes the same check for an object.
  ApiResponse answer;
  answer.data = (co_await confirming).answer;
  co_return mapAnswer(answer);
}

engine::Task<std::vector<json>> CrmService::listPipelineStages() {
  auto api = api_;
  co_return listAnswer(co_await api->get(crm_paths::collection("pipeline-stages")));
}

engine::Task<std::vector<json>> CrmService::updatePipelineStages(std::vector<json> stages) {
  auto api = api_;
  // The full list of stages goes up in one request, and the list in the answer is what callers
  // should go on with.
  json body{{"stages", std::move(stages)}};
  co_return listAnswer(co_await api->put(crm_paths::collection("pipeline-stages"), std::move(body)));
}

engine::Task<std::vector<json>> CrmService::listTags() {
  auto api = api_;
  co_return listAnswer(co_await api->get(crm_paths::collection("tags")));
}

engine::Task<json> CrmService::createTag(std::string name) {
  auto api = api_;
  json body{{"name", std::move(name)}};
  co_return mapAnswer(co_await api->post(crm_paths::collection("tags"), std::move(body)));
}

engine::Task<json> CrmService::renameTag(std::int64_t tagId, std::string name) {
  auto api = api_;
  json body{{"name", std::move(name)}};
  co_return mapAnswer(co_await api->put(crm_paths::item("tags", tagId), std::move(body)));
}

engine::Task<void> CrmService::deleteTag(std::int64_t tagId) {
  auto api = api_;
  co_await api->del(crm_paths::item("tags", tagId));
}

engine::Task<json> CrmService::getDuplicates() {
  auto api = api_;
  co_return mapAnswer(co_await api->get(crm_paths::collection("duplicates")));
}

engine::Task<std::int64_t> CrmService::countLeadConflicts() {
  auto counting = localLeads().countConflicts();
  co_return co_await counting;
}

engine::Task<std::optional<std::string>> CrmService::firstLeadConflictLocalId() {
  // Without a ready database there is no conflict to point at, so the answer is empty instead of
  // an error.
  if (!offline::LocalDatabase::databaseIfReady()) co_return std::nullopt;
  auto finding = localLeads().firstConflictLocalId();
  co_return co_await finding;
}

// An ordered_json keeps its members in the order they were added, where a plain json would sort
// them by key. The body is therefore turned into a request through orderedJsonBody and not passed
// as json.
engine::Task<json> CrmService::previewBroadcast(nlohmann::ordered_json body) {
  auto api = api_;
  co_return mapAnswer(co_await api->post(crm_paths::collection("broadcast") + "/preview", orderedJsonBody(body)));
}

engine::Task<json> CrmService::sendBroadcast(nlohmann::ordered_json body) {
  auto api = api_;
  co_return mapAnswer(co_await api->post(crm_paths::collection("broadcast"), orderedJsonBody(body)));
}

engine::Task<std::vector<json>> CrmService::listBroadcastProducts() {
  auto api = api_;
  // Asks for the caller's own active products, one page of at most 50; further pages are not
  // fetched.
  QueryParameters query{{"farmer_id", "me"}, {"status", "active"}, {"page_size", "50"}};
  const json answer = mapAnswer(co_await api->get(marketplace::paths::products(), std::move(query)));
  std::vector<json> products;
  if (const json* items = platform::member(answer, "items"); items && items->is_array())
    for (const auto& item : *items)
      if (item.is_object()) products.push_back(item);
  // Entries that are not objects have been dropped, and an answer without an "items" array gives
  // an empty list.
  co_return products;
}

std::shared_ptr<CrmService> createCrmService(platform::Ref ref) {
  return std::make_shared<CrmService>(ref.watch(apiClientProvider), offline::OfflineSaving::of(ref));
}

engine::Task<std::vector<CrmStage>> fetchCrmPipelineStages(platform::Ref ref) {
  // The service handle stays in the coroutine's frame until the list has been read.
  auto service = ref.watch(crmServiceProvider);
  auto listing = service->listPipelineStages();
  co_return CrmStage::listFrom(co_await listing);
}

engine::Task<std::vector<CrmTag>> fetchCrmTags(platform::Ref ref) {
  auto service = ref.watch(crmServiceProvider);
  co_return co_await service->tagRecords();
}

}  // namespace hub::crm
