/*
 * Gathers what the lead page shows from several services and decodes it from JSON into plain
 * records. readLeadDetail reads the lead first, then its timeline, and uses the server id found in
 * the record to fetch quotes and stage history. The first two reads must succeed, while the last
 * two may fail without losing the page. readMergeClients separately lists clients as id and name.
 */
#include "features/crm_leads/data/lead_detail.h"

#include "features/accounting/data/accounting_service.h"
#include "features/booking/data/farmer_client_service.h"
#include "features/crm/data/crm_service.h"
#include "platform/json/json_fields.h"

namespace hub::crm_leads {

using nlohmann::json;

namespace {

std::optional<platform::DateTime> momentOf(const json& record, const char* key) {
  const auto text = platform::optionalText(record, key);
  return text ? platform::DateTime::parseIso(*text) : std::nullopt;
}

// A member as the page shows it: text as is, numbers as written; none when
// absent or null.
std::optional<std::string> shownText(const json& record, const char* key) {
  return platform::optionalAsReceived(record, key);
}

}  // namespace

// Phone and e-mail are kept twice: once read strictly as text, once through shownText for display,
// which also accepts a number. Absent fields stay empty, except the stage and the currency, which
// have defaults.
LeadRecord LeadRecord::fromJson(const json& l) {
  LeadRecord r;
  r.serverId = platform::optionalInt(l, "id");
  r.name = platform::optionalText(l, "name");
  r.stage = platform::textOr(l, "stage", "new");
  // An absent priority compares unequal, so it is not high.
  r.highPriority = platform::optionalText(l, "priority") == "high";
  r.assignedTo = platform::optionalInt(l, "assigned_to_user_id");
  r.syncStatus = platform::optionalText(l, "sync_status");
  // A tag without a name still adds an empty string, so the result has as many entries as the
  // list.
  if (const json* tags = platform::member(l, "tags"); tags && tags->is_array())
    for (const auto& tag : *tags) r.tags.push_back(platform::textOr(tag, "name", ""));
  r.phone = platform::optionalText(l, "contact_phone");
  r.email = platform::optionalText(l, "contact_email");
  r.phoneShown = shownText(l, "contact_phone");
  r.emailShown = shownText(l, "contact_email");
  r.company = shownText(l, "company_name");
  r.address = shownText(l, "address");
  r.source = shownText(l, "source");
  r.productsInterest = shownText(l, "products_interest");
  r.estimatedValue = shownText(l, "estimated_value_mwk");
  r.currency = platform::textOr(l, "currency", "MWK");
  r.notes = shownText(l, "notes");
  r.nextFollowUp = momentOf(l, "next_follow_up_at");
  r.lostReason = shownText(l, "lost_reason");
  r.chatRoomId = platform::optionalInt(l, "chat_room_id");
  r.orderId = platform::optionalInt(l, "order_id");
  r.farmerClientId = platform::optionalInt(l, "farmer_client_id");
  return r;
}

LeadActivity LeadActivity::fromJson(const json& a) {
  return {.id = platform::optionalInt(a, "id"),
          .type = platform::textOr(a, "activity_type", "note"),
          .syncStatus = platform::optionalText(a, "sync_status"),
          .occurredAt = momentOf(a, "occurred_at"),
          .summary = platform::textOr(a, "summary", ""),
          .outcome = shownText(a, "outcome")};
}

// A missing status or total becomes empty text, so the page need not handle an absent value.
LeadQuote LeadQuote::fromJson(const json& q) {
  return {.id = platform::optionalInt(q, "id"),
          .number = platform::textOr(q, "invoice_number", "Quote"),
          .status = shownText(q, "status").value_or(""),
          .total = shownText(q, "total").value_or(""),
          .currency = platform::textOr(q, "currency", "MWK")};
}

LeadStageStep LeadStageStep::fromJson(const json& s) {
  return {.from = platform::optionalText(s, "from_stage"),
          .to = platform::textOr(s, "to_stage", ""),
          .changedAt = momentOf(s, "changed_at")};
}

// The reads run one after another. An error from the lead or its timeline leaves this function and
// no detail is returned.
engine::Task<LeadDetail> readLeadDetail(platform::Ref ref, crm::CrmLeadRef lead) {
  auto service = ref.watch(crm::crmServiceProvider);
  LeadDetail detail;
  auto reading = service->getLead(lead);
  const json record = co_await reading;
  detail.lead = LeadRecord::fromJson(record);
  // The task is named so that it outlives the loop over its result. The call takes the reference
  // itself, so it also serves a lead without a server id.
  auto listing = service->leadTimeline(lead);
  for (const auto& activity : co_await listing) detail.activities.push_back(LeadActivity::fromJson(activity));
  // Quotes and stage history are the back end's: a lead it does not know
  // yet has none, and a failure leaves the section out.
  const auto serverId = detail.lead.serverId;
  if (!serverId) co_return detail;
  // Fetching the accounting service is inside the try as well, so a failure there also costs only
  // the quotes.
  try {
    auto accounting = ref.read(accounting::accountingServiceProvider);
    auto fetching = accounting->getInvoices();
    for (const auto& document : co_await fetching) {
      const json* leadId = platform::member(document, "lead_id");
      // The type is checked before get, which would throw on text and so drop every quote. A
      // `lead_id` of "7" is therefore skipped, even for lead 7.
      if (!leadId || !leadId->is_number_integer() || leadId->get<std::int64_t>() != *serverId) continue;
      // A document without a type counts as an invoice and is left out.
      if (platform::textOr(document, "document_type", "invoice") != "quote") continue;
      detail.quotes.push_back(LeadQuote::fromJson(document));
    }
  } catch (...) {
    // Drops quotes decoded before the failure, so the page never shows a partial list.
    detail.quotes.clear();
  }
  // A try of its own, so that failed quotes do not prevent the history from being read.
  try {
    auto history = service->getStageHistory(*serverId);
    for (const auto& step : co_await history) detail.history.push_back(LeadStageStep::fromJson(step));
  } catch (...) {
    detail.history.clear();
  }
  co_return detail;
}

// The limit cuts the result, not the request. Clients without an id do not count towards it: with
// limit 2 and ids 4, none, 9, 12 the result is 4 and 9. A limit of 0 gives an empty list.
engine::Task<std::vector<MergeClient>> readMergeClients(std::shared_ptr<booking::FarmerClientService> clientsService,
                                                        std::size_t limit) {
  auto listing = clientsService->listClients();
  std::vector<MergeClient> clients;
  for (const auto& client : co_await listing) {
    if (clients.size() >= limit) break;
    if (auto id = platform::optionalInt(client, "id"))
      clients.push_back({.id = *id, .name = platform::textOr(client, "name", "Client")});
  }
  co_return clients;
}

}  // namespace hub::crm_leads
