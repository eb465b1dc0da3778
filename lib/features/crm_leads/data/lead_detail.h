#pragma once
// LeadDetail: one lead as its page shows it: the lead's record, its
// timeline, the quotes made for it and its stage history, each decoded once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/crm/data/crm_lead_ref.h"
#include "platform/intl/date_time.h"
#include "platform/state/provider.h"

namespace hub::booking {
class FarmerClientService;
}

namespace hub::crm_leads {

struct LeadRecord {
  std::optional<std::int64_t> serverId;  // an integer "id"
  std::optional<std::string> name;
  std::string stage = "new";
  bool highPriority = false;  // "priority" "high"
  std::optional<std::int64_t> assignedTo;
  std::optional<std::string> syncStatus;
  std::vector<std::string> tags;  // the "name" of each of "tags"
  // Text only, for the dialler and the mail (the action bar, the activity sheet).
  std::optional<std::string> phone, email;
  // The details card, each shown as sent.
  std::optional<std::string> phoneShown, emailShown, company, address, source, productsInterest, estimatedValue, notes;
  std::string currency = "MWK";
  std::optional<platform::DateTime> nextFollowUp;
  std::optional<std::string> lostReason;
  std::optional<std::int64_t> chatRoomId, orderId, farmerClientId;

  static LeadRecord fromJson(const nlohmann::json& lead);
  bool operator==(const LeadRecord&) const = default;
};

struct LeadActivity {
  std::optional<std::int64_t> id;
  std::string type = "note";  // "activity_type"
  std::optional<std::string> syncStatus;
  std::optional<platform::DateTime> occurredAt;
  std::string summary;
  std::optional<std::string> outcome;  // as sent

  // Logged on this device and waiting for the sync ("pending" or "modified").
  bool pending() const { return syncStatus == "pending" || syncStatus == "modified"; }
  static LeadActivity fromJson(const nlohmann::json& activity);
  bool operator==(const LeadActivity&) const = default;
};

struct LeadQuote {
  std::optional<std::int64_t> id;
  std::string number = "Quote";  // "invoice_number"
  std::string status, total;     // as sent; empty when absent
  std::string currency = "MWK";

  static LeadQuote fromJson(const nlohmann::json& quote);
  bool operator==(const LeadQuote&) const = default;
};

struct LeadStageStep {
  std::optional<std::string> from;
  std::string to;
  std::optional<platform::DateTime> changedAt;

  static LeadStageStep fromJson(const nlohmann::json& step);
  bool operator==(const LeadStageStep&) const = default;
};

struct LeadDetail {
  LeadRecord lead;
  std::vector<LeadActivity> activities;
  std::vector<LeadQuote> quotes;
  std::vector<LeadStageStep> history;
  bool operator==(const LeadDetail&) const = default;
};

// The lead and its timeline (either failing fails the whole); then, for a
// lead the back end knows, the invoices of document type "quote" made for it
// and its stage history, each left out when its request fails.
engine::Task<LeadDetail> readLeadDetail(platform::Ref ref, crm::CrmLeadRef lead);

// A booking client the lead can be merged into.
struct MergeClient {
  std::int64_t id = 0;
  std::string name = "Client";
  bool operator==(const MergeClient&) const = default;
};

// The farmer's clients with an integer id, the first `limit` of them.
engine::Task<std::vector<MergeClient>> readMergeClients(std::shared_ptr<booking::FarmerClientService> clients,
                                                        std::size_t limit);

}  // namespace hub::crm_leads
