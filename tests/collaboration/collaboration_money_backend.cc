// The fake back end's money records of a collaboration, in memory.
#include "core/utils/decimal_amount.h"
#include "platform/json/number_text.h"
#include "tests/collaboration/collaboration_backend.h"

namespace hub::collaboration::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// Answers a collaboration's money requests from records kept in the shared state. The handlers
// that serveCollaborationMoney registers add, change or drop records through listOf, and the
// profit preview is worked out from these same lists. Its result is stored when a calculation is
// asked for, so later sales or payouts leave it unchanged until the next one. Where approval is
// needed, edits and deletions answer "pending" and touch nothing.
constexpr const char* kRecordedAt = "2025-01-05T10:00:00Z";

// A missing key or a value that cannot be read as an amount counts as zero, so the sums need no
// checks of their own.
DecimalAmount amountOf(const json& record, const char* key) {
  const auto it = record.find(key);
  return it == record.end() ? DecimalAmount() : DecimalAmount::fromJson(*it).value_or(DecimalAmount());
}

// Whole cents: the proportional share divides by them.
std::int64_t cents(const DecimalAmount& amount) {
  // 12.34 becomes 1234: times 100, rounded to no decimals, then read back as an integer for
  // dividedBy.
  return *platform::parseInteger((amount * DecimalAmount::fromInteger(100)).roundedTo(0).exactText());
}

// The list of `suffix` as stored: the contributions inside their "items".
json& listOf(CollaborationBackendState& s, std::int64_t id, const std::string& suffix) {
  // The result refers to the stored list itself, so pushing to it or assigning it changes the
  // state. Asking also creates: a list that is missing or of another type is replaced by an empty
  // one.
  json& stored = s.lists[id][suffix];
  if (suffix == "/contributions") {
    if (!stored.is_object()) stored = {{"items", json::array()}};
    return stored["items"];
  }
  if (!stored.is_array()) stored = json::array();
  return stored;
}

std::string nameOf(const json& collaboration, const json& userId) {
  for (const auto& m : collaboration.value("members", json::array()))
    if (m.value("user_id", json()) == userId) return m.value("full_name", "Member");
  return "Member";
}

// The preview the server works out: revenue less expenses, shared by the
// mode among the accepted members; each share's return is what it put in.
json preview(CollaborationBackendState& s, std::int64_t id) {
  const json& c = s.collaborations.at(id);
  DecimalAmount revenue, expenses, contributed;
  for (const auto& sale : listOf(s, id, "/sales")) revenue += amountOf(sale, "total_revenue");
  for (const auto& expense : listOf(s, id, "/expenses")) expenses += amountOf(expense, "amount");
  // Contributions of people who are not accepted members count too, so proportional shares can add
  // up to less than 100.
  for (const auto& item : listOf(s, id, "/contributions")) contributed += amountOf(item, "value_amount");
  const DecimalAmount net = revenue - expenses;
  const std::string mode = c.value("distribution_mode", "proportional");
  // This copy must outlive members, which keeps pointers into it; a temporary from value would be
  // gone after the loop.
  const json everyone = c.value("members", json::array());
  std::vector<const json*> members;
  for (const auto& m : everyone)
    if (m.value("status", "") == "accepted") members.push_back(&m);
  json shares = json::array();
  for (const json* m : members) {
    const json userId = m->value("user_id", json());
    DecimalAmount put;
    for (const auto& item : listOf(s, id, "/contributions"))
      if (item.value("contributor_user_id", json()) == userId) put += amountOf(item, "value_amount");
    DecimalAmount percent;  // rounded to hundredths, as the server shows it
    if (mode == "equal") {
      // Three members get 33.33 each, 99.99 together. The loop runs over these members, so the
      // divisor is at least one.
      percent = DecimalAmount::fromInteger(100).dividedBy(std::int64_t(members.size()), 2);
    } else if (mode == "manual") {
      for (const auto& item : s.manualDistributions[id])
        if (item.value("user_id", json()) == userId) percent = amountOf(item, "percent");
    } else if (!contributed.isZero()) {
      // 500 out of 1500 is 50000 * 100 / 150000, or 33.33. With nothing contributed the branch is
      // skipped and the percent stays zero.
      percent = DecimalAmount::fromInteger(cents(put) * 100).dividedBy(cents(contributed), 2);
    }
    // The rounded percent is used, so a net of 300 at 33.33 gives 99.99 and not 100. A loss gives
    // a negative share.
    const DecimalAmount profit = (net * percent).dividedBy100().roundedTo(2);
    DecimalAmount paid;
    for (const auto& payout : listOf(s, id, "/payouts"))
      if (payout.value("user_id", json()) == userId) paid += amountOf(payout, "amount");
    const DecimalAmount total = put + profit;
    // With 500 put in and 99.99 profit the total is 599.99, which payouts must reach to count as
    // fully paid. A total of zero counts as paid without a payout.
    shares.push_back({{"member_name", m->value("full_name", "Member")},
                      {"contribution_percent", percent.toJson()},
                      {"return_to_contributor", put.toJson()},
                      {"profit_share", profit.toJson()},
                      {"total_return", total.toJson()},
                      {"paid_total", paid.toJson()},
                      {"is_fully_paid", paid >= total}});
  }
  return {{"total_revenue", revenue.toJson()},
          {"total_expenses", expenses.toJson()},
          {"total_contributions", contributed.toJson()},
          {"net_profit", net.toJson()},
          {"distribution_mode", mode},
          {"shares", shares}};
}

}  // namespace

void serveCollaborationMoney(testsupport::AppHarness& app, std::shared_ptr<CollaborationBackendState> state) {
  auto s = state;
  auto& server = app.server;
  const std::string base = "/api/v1/collaborations/:id";
  const Reply notFound = Reply::json({{"detail", "Not found"}}, 404);
  // Runs `answer` with the collaboration's id, or answers 404.
  auto within = [s, notFound](const RecordedRequest& r, std::function<Reply(std::int64_t)> answer) {
    return shapedReply(*s, r, [&] {
      // The id is checked before answer runs, which lets the handlers use at(id) without a check
      // of their own.
      const std::int64_t id = std::stoll(r.param("id"));
      return s->collaborations.count(id) ? answer(id) : notFound;
    });
  };

  // Creates: the record as the list shows it, with the body's keys.
  for (const std::string suffix : {"/contributions", "/sales", "/expenses"})
    server.on("POST", base + suffix, [s, within, suffix](const RecordedRequest& r) {
      return within(r, [&](std::int64_t id) {
        json record = r.json();
        // Set after the body is copied, so an id sent in the body is overwritten.
        record["id"] = s->nextId++;
        if (suffix == "/contributions") {
          record["member_name"] = nameOf(s->collaborations.at(id), record.value("contributor_user_id", json()));
          record["contributed_at"] = kRecordedAt;
        }
        if (suffix == "/sales") record["sold_at"] = kRecordedAt;
        if (suffix == "/expenses") record["incurred_at"] = kRecordedAt;
        listOf(*s, id, suffix).push_back(record);
        return Reply::json(record, 201);
      });
    });

  // Edits and deletions, held for approval where the collaboration needs it.
  for (const std::string suffix : {"/contributions", "/sales"}) {
    server.on("PATCH", base + suffix + "/:record", [s, within, suffix](const RecordedRequest& r) {
      return within(r, [&](std::int64_t id) {
        // This comes before the record is looked up, so even an unknown record id answers 202
        // here.
        if (s->needsApproval.count(id)) return Reply::json({{"status", "pending"}}, 202);
        for (auto& record : listOf(*s, id, suffix))
          if (record.value("id", json()) == json(std::stoll(r.param("record")))) {
            // Kept in a variable because items() refers to the object it is called on, and a
            // temporary would be gone during the loop. Keys in the body replace the record's, the
            // others stay.
            const json body = r.json();
            for (const auto& [key, value] : body.items()) record[key] = value;
            return Reply::json(record);
          }
        return Reply::json({{"detail", "Record not found"}}, 404);
      });
    });
    server.on("DELETE", base + suffix + "/:record", [s, within, suffix](const RecordedRequest& r) {
      return within(r, [&](std::int64_t id) {
        if (s->needsApproval.count(id)) return Reply::json({{"status", "pending"}}, 202);
        auto& list = listOf(*s, id, suffix);
        const json recordId = std::stoll(r.param("record"));
        // An unknown id removes nothing and still gets 204, unlike the 404 of an edit.
        json kept = json::array();
        for (const auto& record : list)
          if (record.value("id", json()) != recordId) kept.push_back(record);
        list = std::move(kept);
        return Reply::withStatus(204);
      });
    });
  }

  server.on("POST", base + "/payouts", [s, within](const RecordedRequest& r) {
    return within(r, [&](std::int64_t id) {
      const json& c = s->collaborations.at(id);
      if (c.value("owner_id", json()) != json(kViewer))
        return Reply::json({{"detail", "Only the owner records payouts"}}, 403);
      json record = r.json();
      record["id"] = s->nextId++;
      record["member_name"] = nameOf(c, record.value("user_id", json()));
      record["paid_at"] = kRecordedAt;
      listOf(*s, id, "/payouts").push_back(record);
      return Reply::json(record, 201);
    });
  });
  server.on("PUT", base + "/manual-distribution", [s, within](const RecordedRequest& r) {
    return within(r, [&](std::int64_t id) {
      // The new items replace the earlier ones as a whole, and a body without them clears the
      // list. The stored preview is not worked out again here.
      s->manualDistributions[id] = r.json().value("items", json::array());
      return Reply::json({{"ok", true}});
    });
  });
  server.on("POST", base + "/profit/calculate", [s, within](const RecordedRequest& r) {
    return within(r, [&](std::int64_t id) {
      s->lists[id]["/profit/preview"] = preview(*s, id);
      return Reply::json(s->lists[id]["/profit/preview"]);
    });
  });
}

}  // namespace hub::collaboration::testing
