// The money records of CollaborationService: contributions, sales,
// expenses, payouts, the manual distribution and the profit calculation.
#include "core/network/ordered_json_body.h"
#include "core/offline/create_once.h"
#include "core/utils/text.h"
#include "features/collaboration/data/collaboration_paths.h"
#include "features/collaboration/data/collaboration_service.h"
#include "platform/json/number_text.h"

namespace hub::collaboration {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Blank text goes out as JSON null, other text without its outer blanks: "  kg " becomes "kg" and
// "   " becomes null.
ordered_json textOrNull(const std::string& text) {
  std::string trimmed = trim(text);
  return trimmed.empty() ? ordered_json() : ordered_json(std::move(trimmed));
}

// A whole amount goes as an integer (1500), any other as the shortest real (1500.5).
ordered_json number(const DecimalAmount& amount) {
  if (const auto whole = platform::parseInteger(amount.exactText(), platform::Blanks::Refuse)) return *whole;
  return ordered_json(amount.toJson());
}

// Shared by create and edit, so both send the same fields apart from the contributor. The keys
// keep the order in which they are set here, since ordered_json does not sort them.
ordered_json contributionBody(const ContributionEntry& e, bool withContributor) {
  ordered_json body = ordered_json::object();
  // Only a create names the contributor; an edit leaves the key out entirely instead of sending
  // null.
  if (withContributor) body["contributor_user_id"] = e.contributorUserId;
  body["contribution_type"] = e.type;
  // A missing quantity is sent as an explicit null, so the key is there either way. A quantity of
  // 0 is a value and goes as 0.
  body["quantity"] = e.quantity ? number(*e.quantity) : ordered_json();
  body["unit"] = textOrNull(e.unit);
  body["value_amount"] = number(e.value);
  body["notes"] = textOrNull(e.notes);
  return body;
}

// The two texts differ when blank: the description is sent as an empty string, the reference as
// null.
ordered_json saleBody(const SaleEntry& e) {
  ordered_json body = ordered_json::object();
  body["description"] = trim(e.description);
  body["total_revenue"] = number(e.totalRevenue);
  body["external_reference"] = textOrNull(e.reference);
  return body;
}

// A create posted once: a second press, or a retry after a lost answer,
// finds the record in the list at `path` by `identifying` before posting.
engine::Task<void> createOnceAt(std::shared_ptr<ApiClient> api, std::string kind, std::int64_t id, std::string path,
                                ordered_json body, std::vector<std::string> identifying, bool wrapped) {
  // The subject joins the collaboration id with the body, so equal bodies for two collaborations
  // stay two different creates. Going through dump and parse turns the ordered body into a plain
  // json, whose keys are sorted, so the subject does not depend on the order of insertion. It has
  // to be built before `body` is moved into the create below.
  json subject = {{"collaboration", id}, {"body", json::parse(body.dump())}};
  // The lambda keeps its own copy of `path`, which already contains the collaboration id, so it
  // ignores the push target. `path` itself is used again below and must not be moved here.
  offline::OfflineCreateLookup rules{.listPath = [path](const offline::PushTarget&) { return path; },
                                     .identifyingKeys = std::move(identifying),
                                     .wholeList = wrapped};
  offline::OnlineCreate create{.kind = std::move(kind),
                               .subject = std::move(subject),
                               .path = path,
                               .body = std::move(body),
                               .lookUp = offline::listedCreate(path, std::move(rules))};
  // createOnce gets the client by reference. `api` is a shared pointer passed by value, so this
  // coroutine keeps the client alive while it is suspended.
  auto posting = offline::createOnce(*api, std::move(create));
  co_await posting;
}

}  // namespace

// The contribution type and the value are the keys that identify the record in the list. This is
// the one create here that passes true for `wrapped`; sales, expenses and payouts pass false.
engine::Task<void> CollaborationService::addContribution(std::int64_t id, ContributionEntry entry) const {
  auto creating = createOnceAt(api_, "collaboration_contribution", id, collaborationPath(id, "/contributions"),
                               contributionBody(entry, true), {"contribution_type", "value_amount"}, true);
  co_await creating;
}

// Sends the whole entry, not just what changed, so a unit or note that was cleared goes out as
// null. The HTTP status is handed back for the caller to judge. This does not go through
// createOnceAt, as the record is already addressed by its id.
engine::Task<int> CollaborationService::editContribution(std::int64_t id, std::int64_t contributionId,
                                                         ContributionEntry entry) const {
  auto patching = api_->patch(collaborationPath(id, "/contributions/" + std::to_string(contributionId)),
                              orderedJsonBody(contributionBody(entry, false)));
  co_return (co_await patching).statusCode;
}

engine::Task<int> CollaborationService::deleteContribution(std::int64_t id, std::int64_t contributionId) const {
  auto deleting = api_->del(collaborationPath(id, "/contributions/" + std::to_string(contributionId)));
  co_return (co_await deleting).statusCode;
}

engine::Task<void> CollaborationService::recordSale(std::int64_t id, SaleEntry entry) const {
  auto creating = createOnceAt(api_, "collaboration_sale", id, collaborationPath(id, "/sales"), saleBody(entry),
                               {"description", "total_revenue"}, false);
  co_await creating;
}

// Uses the same body as recordSale(), so a change to saleBody() affects both the create and the
// edit.
engine::Task<int> CollaborationService::editSale(std::int64_t id, std::int64_t saleId, SaleEntry entry) const {
  auto patching =
      api_->patch(collaborationPath(id, "/sales/" + std::to_string(saleId)), orderedJsonBody(saleBody(entry)));
  co_return (co_await patching).statusCode;
}

engine::Task<int> CollaborationService::deleteSale(std::int64_t id, std::int64_t saleId) const {
  auto deleting = api_->del(collaborationPath(id, "/sales/" + std::to_string(saleId)));
  co_return (co_await deleting).statusCode;
}

// The expense type is trimmed but never turned into null, while blank notes are. Type and amount
// identify the expense in the list.
engine::Task<void> CollaborationService::recordExpense(std::int64_t id, ExpenseEntry entry) const {
  ordered_json body = ordered_json::object();
  body["expense_type"] = trim(entry.expenseType);
  body["amount"] = number(entry.amount);
  body["notes"] = textOrNull(entry.notes);
  auto creating = createOnceAt(api_, "collaboration_expense", id, collaborationPath(id, "/expenses"), std::move(body),
                               {"expense_type", "amount"}, false);
  co_await creating;
}

engine::Task<void> CollaborationService::recordPayout(std::int64_t id, PayoutEntry entry) const {
  ordered_json body = ordered_json::object();
  body["user_id"] = entry.userId;
  body["amount"] = number(entry.amount);
  body["notes"] = textOrNull(entry.notes);
  auto creating = createOnceAt(api_, "collaboration_payout", id, collaborationPath(id, "/payouts"), std::move(body),
                               {"amount"}, false);
  co_await creating;
}

engine::Task<void> CollaborationService::saveManualDistribution(std::int64_t id,
                                                                std::vector<ManualShare> shares) const {
  // Started as an array so that an empty `shares` sends an empty list and not null. The shares
  // keep their order, and a percent of 50 goes as 50, one of 33.5 as 33.5.
  ordered_json items = ordered_json::array();
  for (const auto& share : shares) {
    ordered_json item = ordered_json::object();
    item["user_id"] = share.userId;
    item["percent"] = number(share.percent);
    items.push_back(std::move(item));
  }
  ordered_json body = ordered_json::object();
  body["items"] = std::move(items);
  auto putting = api_->put(collaborationPath(id, "/manual-distribution"), orderedJsonBody(body));
  co_await putting;
}

// Posts without a body and hands nothing back: the caller learns that the request finished, not
// what was calculated.
engine::Task<void> CollaborationService::calculateProfit(std::int64_t id) const {
  auto posting = api_->post(collaborationPath(id, "/profit/calculate"));
  co_await posting;
}

}  // namespace hub::collaboration
