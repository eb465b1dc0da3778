/*
 * Answers the app's accounting requests from JSON held in memory and wires those answers to an app
 * harness for page tests. Registering the routes binds each handler to one Books object; a handler
 * reads or changes its fields and returns a Reply. A test can thus arrange a case by setting
 * fields and afterwards read from them what the app sent. Records and audit entries draw their ids
 * from one shared counter, and the delay fields hold back certain answers.
 */
#pragma once
// A farmer's books on the fake back end: accounts, journal entries (numbered,
// posted or draft), tax codes and invoices kept in memory, the dashboard
// computed from them, and the refusals the back end makes. Later accounting
// tests extend it with the endpoints of their pages.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/utils/decimal_amount.h"
#include "engine/async/task.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::accounting::testing {

using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

inline const std::string kStartPage = "/start-page";

struct Books {
  json accounts = json::array({
      {{"id", 1}, {"code", "1000"}, {"name", "Cash"}, {"account_type", "asset"}},
      {{"id", 2}, {"code", "4000"}, {"name", "Egg sales"}, {"account_type", "revenue"}},
      {{"id", 3}, {"code", "5000"}, {"name", "Feed"}, {"account_type", "expense"}},
  });
  // Both posted and draft entries, in the order they were created; the list route returns them
  // unfiltered.
  json entries = json::array();
  json taxCodes = json::array();
  json invoices = json::array();
  // Reported by the dashboard exactly as set here; it is not derived from the bills below, so
  // adding or paying a bill leaves it unchanged.
  int openBills = 0;
  // The accounting settings object: GET gives it whole, PUT merges only the
  // keys sent, so one page's save never erases another page's key.
  json settings = json::object();
  json templates = json::array({
      {{"template_id", "quorvel_classic"}, {"display_name", "Classic"}, {"description", "Clean and simple"}},
      {{"template_id", "modern_band"}, {"display_name", "Modern band"}, {"description", "A colour band on top"}},
  });
  // Delays of the next branding previews, one per request, in order.
  std::vector<std::chrono::milliseconds> previewDelays;
  // Printed with at least four digits, so 1 becomes JE-0001. It advances only when an entry is
  // really stored, and a failed bulk request puts it back.
  int nextEntry = 1;
  // Audit entries take ids from here too, so the ids of successive records have gaps: on fresh
  // books the first journal entry gets 100, its audit entry 101 and the second journal entry 102.
  int nextId = 100;
  // Bills: the back end stores the lines and totals them exactly; a payment
  // marks a bill "paid" and a second one is refused.
  json bills = json::array();
  json vendors = json::array({{{"id", 40}, {"name", "Feed Mill Ltd"}, {"contact_type", "vendor"}}});
  // Expenses as posted, and the delay of the image upload's answer.
  json expenses = json::array();
  std::chrono::milliseconds uploadDelay{0};
  // Report answers by report name ("trial-balance"…), as a test sets them,
  // and the CSV bytes every export gives.
  json reports = json::object();
  // The balance is quoted because it contains a comma; unquoted, it would read as two columns.
  std::string csv = "code,name,balance\r\n1000,Cash,\"1,500.00\"\r\n";
  std::chrono::milliseconds exportDelay{0};
  // Before the answers of the opening balance, the bulk entries and the bank import.
  std::chrono::milliseconds importDelay{0};

  // Compares JSON values, not text: the number 1 finds Cash, while the string "1" or a null finds
  // nothing.
  bool hasAccount(const json& id) const {
    for (const auto& a : accounts)
      if (a["id"] == id) return true;
    return false;
  }

  // Income and expenses of the posted entries, the open invoices by age.
  json dashboard() const {
    DecimalAmount income, expenses, receivable;
    for (const auto& entry : entries) {
      // Drafts, and entries without a status, do not count towards the figures.
      if (entry.value("status", "") != "posted") continue;
      for (const auto& line : entry.value("lines", json::array())) {
        std::string type;
        // An account id that matches nothing leaves the type empty, and the line then counts as
        // neither income nor expense. Asset lines are passed over in the same way.
        for (const auto& a : accounts)
          if (a["id"] == line.value("account_id", json())) type = a["account_type"];
        const auto debit = DecimalAmount::fromJsonOrZero(line.contains("debit") ? &line["debit"] : nullptr);
        const auto credit = DecimalAmount::fromJsonOrZero(line.contains("credit") ? &line["credit"] : nullptr);
        // Revenue grows on the credit side and expenses on the debit side, so each is taken in its
        // own direction. A posted sale crediting 50 to account 2 and a purchase debiting 20 to
        // account 3 give income 50, expenses 20 and net income 30; a debit to revenue, such as a
        // refund, lowers income.
        if (type == "revenue") income += credit - debit;
        if (type == "expense") expenses += debit - credit;
      }
    }
    // The balances are summed into the single "current" bucket without reading any date; an
    // invoice without balance_due adds nothing.
    for (const auto& invoice : invoices)
      if (invoice.contains("balance_due")) receivable += DecimalAmount::fromJsonOrZero(&invoice["balance_due"]);
    return {{"income", income.toJson()},
            {"expenses", expenses.toJson()},
            {"net_income", (income - expenses).toJson()},
            {"ar_aging", {{"current", receivable.toJson()}}},
            {"open_bills", openBills}};
  }

  // Must run before the app sends its first accounting request. The handlers capture this, so the
  // server keeps answering from this very object; changes made to a copy of it would not be seen.
  void serve(testsupport::FakeBackend& server) {
    const std::string base = "/api/v1/accounting";
    server.on("GET", base + "/dashboard", [this](const RecordedRequest&) { return Reply::json(dashboard()); });
    server.on("GET", base + "/accounts", [this](const RecordedRequest&) { return Reply::json(accounts); });
    server.on("GET", base + "/journal-entries", [this](const RecordedRequest&) { return Reply::json(entries); });
    server.on("POST", base + "/journal-entries", [this](const RecordedRequest& r) { return createEntry(r.json()); });
    server.on("GET", base + "/tax-codes", [this](const RecordedRequest&) { return Reply::json(taxCodes); });
    server.on("POST", base + "/tax-codes", [this](const RecordedRequest& r) { return createTaxCode(r.json()); });
    server.on("GET", base + "/invoices", [this](const RecordedRequest&) { return Reply::json(invoices); });
    server.on("GET", base + "/settings", [this](const RecordedRequest&) { return Reply::json(settings); });
    server.on("PUT", base + "/settings", [this](const RecordedRequest& r) {
      const json changes = r.json();
      if (!changes.is_object()) return Reply::json({{"detail", "Settings must be an object"}}, 422);
      // The merge is one level deep: an object sent under a key replaces the stored one whole, and
      // a null is stored as null instead of removing the key.
      for (const auto& [key, value] : changes.items()) settings[key] = value;
      audit("update", "settings", 1);
      return Reply::json(settings);
    });
    server.on("GET", base + "/invoice-templates", [this](const RecordedRequest&) { return Reply::json(templates); });
    server.on("GET", base + "/invoice-branding/preview", [this](const RecordedRequest& r) { return preview(r); });
    serveImports(server, base);
    serveReconciliations(server, base);
    serveFiscalYearsAndAudit(server, base);
    serveBills(server);
    serveExpenses(server);
    serveReports(server);
  }

  // Opening balances and bulk entries are posted entries; a bulk request
  // creates all its entries or none.
  void serveImports(testsupport::FakeBackend& server, const std::string& base) {
    server.on("POST", base + "/opening-balances", [this](const RecordedRequest& r) {
      json body = r.json();
      // Both keys are overwritten whatever the request carried. The remaining checks are those of
      // any journal entry, and importDelay holds back a refusal as well as a success.
      body["post"] = true;
      body["memo"] = "Opening balance";
      return createEntry(body).after(importDelay);
    });
    server.on("POST", base + "/journal-entries/bulk", [this](const RecordedRequest& r) {
      const json list = r.json().value("entries", json());
      if (!list.is_array()) return Reply::json({{"detail", "entries must be a list"}}, 422);
      // Snapshot of everything createEntry can change. The first refused entry restores all four
      // values, so a corrected retry gets the same numbers and ids as if the failed request had
      // never come. If createEntry starts to change another field, that field belongs here too.
      const json before = entries, auditBefore = auditLog;
      const int nextBefore = nextEntry, idBefore = nextId;
      json created = json::array();
      for (const auto& entry : list) {
        Reply reply = createEntry(entry);
        if (reply.status >= 400) {
          entries = before;
          auditLog = auditBefore;
          nextEntry = nextBefore;
          nextId = idBefore;
          // The answer is the refusal of the entry that failed, sent without importDelay.
          return reply;
        }
        // createEntry appends on success, so the last element is the entry just made.
        created.push_back(entries.back());
      }
      return Reply::json({{"created", created}}, 201).after(importDelay);
    });
    server.on("POST", base + "/import/bank/preview", [this](const RecordedRequest& r) {
      return Reply::json(bankPreview(r.json().value("rows", json()))).after(importDelay);
    });
    server.on("POST", base + "/import/bank", [this](const RecordedRequest& r) {
      // The rows are judged again instead of relying on an earlier preview, so invalid ones are
      // skipped here even if the client sends them.
      const json preview = bankPreview(r.json().value("rows", json()));
      int created = 0;
      for (const auto& row : preview["preview"]) {
        if (!row["valid"].get<bool>()) continue;
        char number[16];
        // These entries are stored directly because they have no lines yet and createEntry would
        // refuse them. The buffer has room for the largest int: 3 characters of prefix, 10 digits
        // and the terminator.
        std::snprintf(number, sizeof number, "JE-%04d", nextEntry++);
        entries.push_back({{"id", nextId++},
                           {"entry_number", number},
                           {"entry_date", row["date"]},
                           {"memo", row["description"]},
                           {"status", "draft"},
                           {"lines", json::array()}});
        audit("create", "journal_entry", entries.back()["id"]);
        ++created;
      }
      return Reply::json({{"created", created}}).after(importDelay);
    });
  }

  // Reconciliation sessions and the entries matched to them.
  json reconciliations = json::array();
  // No route in this struct returns the matches; they are read from this field.
  json matches = json::array();

  void serveReconciliations(testsupport::FakeBackend& server, const std::string& base) {
    server.on("GET", base + "/reconciliations",
              [this](const RecordedRequest&) { return Reply::json(reconciliations); });
    server.on("POST", base + "/reconciliations", [this](const RecordedRequest& r) {
      const auto account = r.queryParam("account_id");
      // The parameter arrives as text and is turned into a number first, because hasAccount would
      // not match the string "1" to the id 1. The account is checked before the balance, so a
      // request wrong in both gets the 404.
      if (!account || !hasAccount(json(std::stoll(*account))))
        return Reply::json({{"detail", "Account not found"}}, 404);
      const auto balance = DecimalAmount::parse(r.queryParam("ending_balance").value_or(""));
      if (!balance) return Reply::json({{"detail", "ending_balance must be a number"}}, 422);
      json session = {{"id", nextId++},
                      {"account_id", std::stoll(*account)},
                      {"statement_end_date", r.queryParam("statement_end_date").value_or("")},
                      {"ending_balance", balance->toJson()},
                      {"status", "open"}};
      reconciliations.push_back(session);
      audit("create", "reconciliation", session["id"]);
      return Reply::json(session, 201);
    });
    server.on("POST", base + "/reconciliations/:id/match", [this](const RecordedRequest& r) {
      // Neither id is looked up, and a missing journal_entry_id is recorded as 0. The session
      // itself keeps its "open" status.
      matches.push_back({{"reconciliation_id", std::stoll(r.param("id"))},
                         {"journal_entry_id", std::stoll(r.queryParam("journal_entry_id").value_or("0"))}});
      audit("match", "reconciliation", std::stoll(r.param("id")));
      return Reply::json({{"matched", true}});
    });
  }

  // Fiscal years, each of twelve monthly periods; creating a year that
  // exists answers it again. The audit log holds an entry for every change
  // the back end makes, newest first.
  json fiscalYears = json::array();
  json auditLog = json::array();
  // A fixed stamp keeps the log independent of the clock; changing it between requests gives later
  // entries a different time.
  std::string auditTime = "2026-01-15T09:30:00Z";

  void audit(const std::string& action, const std::string& entityType, const json& entityId) {
    auditLog.insert(auditLog.begin(), json{{"id", nextId++},
                                           {"action", action},
                                           {"entity_type", entityType},
                                           {"entity_id", entityId},
                                           {"created_at", auditTime}});
  }

  // Builds a calendar year without storing it. For 2026 that is "FY 2026" from 2026-01-01 to
  // 2026-12-31, with period 1 "January 2026" to period 12 "December 2026", all open.
  static json fiscalYear(int year, const json& id) {
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    json periods = json::array();
    for (int m = 0; m < 12; ++m)
      periods.push_back({{"period_number", m + 1},
                         {"name", std::string(months[m]) + " " + std::to_string(year)},
                         {"status", "open"}});
    const std::string y = std::to_string(year);
    return {{"id", id},
            {"name", "FY " + y},
            {"start_date", y + "-01-01"},
            {"end_date", y + "-12-31"},
            {"periods", periods}};
  }

  void serveFiscalYearsAndAudit(testsupport::FakeBackend& server, const std::string& base) {
    server.on("GET", base + "/fiscal-years", [this](const RecordedRequest&) { return Reply::json(fiscalYears); });
    server.on("POST", base + "/fiscal-years/:year", [this](const RecordedRequest& r) {
      const std::string text = r.param("year");
      // Exactly four digits pass, so the stoi below can neither throw nor overflow; "26" and
      // "2026a" get the 422.
      if (text.size() != 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return Reply::json({{"detail", "year must be a whole number"}}, 422);
      const std::string name = "FY " + text;
      // A year found here is answered with the default status instead of 201, and no audit entry
      // is added.
      for (const auto& y : fiscalYears)
        if (y["name"] == name) return Reply::json(y);
      fiscalYears.push_back(fiscalYear(std::stoi(text), nextId++));
      audit("create", "fiscal_year", fiscalYears.back()["id"]);
      return Reply::json(fiscalYears.back(), 201);
    });
    server.on("GET", base + "/audit-log", [this](const RecordedRequest&) { return Reply::json(auditLog); });
  }

  // Each row judged: a "yyyy-MM-dd" date and a numeric amount; totals exact.
  static json bankPreview(const json& rows) {
    json out = json::array();
    DecimalAmount in, outTotal;
    int valid = 0, index = 0;
    // Rows that are missing or not a list give an empty preview with zero totals, not an error.
    for (const auto& row : rows.is_array() ? rows : json::array()) {
      // Counts from 1 and includes invalid rows, so the number points to the row's place in the
      // list that was sent.
      ++index;
      const std::string date = row.value("date", std::string());
      // Only the shape is checked, ten characters with dashes at indexes 4 and 7: "15/01/2026"
      // fails, but a month of 13 in the right shape passes.
      const bool dateOk = date.size() == 10 && date[4] == '-' && date[7] == '-';
      // The amount has to be a JSON number; the string "12.50" counts as invalid and is shown as
      // null in the preview.
      const auto amount =
          row.contains("amount") && row["amount"].is_number() ? DecimalAmount::fromJson(row["amount"]) : std::nullopt;
      json item = {{"row", index}, {"date", date}, {"description", row.value("description", json())}};
      item["amount"] = amount ? amount->toJson() : json();
      if (!dateOk || !amount) {
        item["valid"] = false;
        // A row wrong in both respects reports only the date.
        item["error"] = !dateOk ? "Invalid date" : "Invalid amount";
      } else {
        item["valid"] = true;
        ++valid;
        // Money going out is totalled without its sign: amounts of 100, -30 and -20 give total_in
        // 100 and total_out 50. A zero amount is valid and changes neither total.
        if (amount->sign() > 0)
          in += *amount;
        else
          outTotal += amount->abs();
      }
      out.push_back(item);
    }
    return {{"valid_count", valid}, {"total_in", in.toJson()}, {"total_out", outTotal.toJson()}, {"preview", out}};
  }

  void serveReports(testsupport::FakeBackend& server) {
    server.on("GET", "/api/v1/accounting/reports/:name", [this](const RecordedRequest& r) {
      const std::string name = r.param("name");
      if (reports.contains(name)) return Reply::json(reports[name]);
      // A report the test has not set still gets an empty answer of the right shape, an object for
      // these three and a list for any other name, so an unknown name is not a 404.
      const bool map = name == "profit-and-loss" || name == "balance-sheet" || name == "cash-flow";
      return Reply::json(map ? json::object() : json::array());
    });
    server.on("GET", "/api/v1/accounting/reports/:name/export", [this](const RecordedRequest&) {
      Reply reply = Reply::bytes(csv, "text/csv");
      if (exportDelay.count() > 0) reply.after(exportDelay);
      return reply;
    });
  }

  void serveExpenses(testsupport::FakeBackend& server) {
    server.on("POST", "/api/v1/accounting/expenses", [this](const RecordedRequest& r) {
      // Stored exactly as sent, with no checks and no id added.
      expenses.push_back(r.json());
      audit("create", "expense", nextId);
      return Reply::json({{"id", nextId++}}, 201);
    });
    // Only an image is taken: a PNG or JPEG signature inside the file part.
    server.on("POST", "/api/v1/upload/image", [this](const RecordedRequest& r) {
      // The whole body is searched because the form's own framing comes before the file's bytes.
      if (r.body.find("\x89PNG") == std::string::npos && r.body.find("\xFF\xD8\xFF") == std::string::npos)
        return Reply::json({{"detail", "The file is not an image"}}, 400);
      Reply reply = Reply::json({{"url", "/media/receipts/" + std::to_string(nextId++) + ".png"}});
      if (uploadDelay.count() > 0) reply.after(uploadDelay);
      return reply;
    });
  }

  // Route parameters are text, so the id is compared in its JSON form: the number 100 dumps as 100
  // and matches. The pointer leads into bills and must not be used after a bill has been added or
  // removed; it is null when nothing matches.
  json* findBill(const std::string& id) {
    for (auto& bill : bills)
      if (bill["id"].dump() == id) return &bill;
    return nullptr;
  }

  // Replaces any id or total the client sent. Lines of 10.10 and 5.25 give a total of 15.35, and a
  // line without an amount adds nothing. The status is left to the callers.
  json storedBill(json body, json id) {
    DecimalAmount total;
    for (const auto& line : body.value("lines", json::array()))
      total += DecimalAmount::fromJsonOrZero(line.contains("amount") ? &line["amount"] : nullptr);
    body["id"] = id;
    body["total"] = total.toJson();
    return body;
  }

  void serveBills(testsupport::FakeBackend& server) {
    const std::string base = "/api/v1/accounting";
    server.on("GET", base + "/contacts", [this](const RecordedRequest&) { return Reply::json(vendors); });
    server.on("GET", base + "/bills", [this](const RecordedRequest&) { return Reply::json(bills); });
    server.on("POST", base + "/bills", [this](const RecordedRequest& r) {
      json stored = storedBill(r.json(), nextId++);
      // Set after the body is copied, so a new bill starts open whatever status the request names.
      stored["status"] = "open";
      bills.push_back(stored);
      audit("create", "bill", stored["id"]);
      return Reply::json(stored, 201);
    });
    server.on("GET", base + "/bills/:id", [this](const RecordedRequest& r) {
      json* bill = findBill(r.param("id"));
      return bill ? Reply::json(*bill) : Reply::json({{"detail", "Bill not found"}}, 404);
    });
    server.on("PUT", base + "/bills/:id", [this](const RecordedRequest& r) {
      json* bill = findBill(r.param("id"));
      if (!bill) return Reply::json({{"detail", "Bill not found"}}, 404);
      // Saved first because the bill is rebuilt from the request alone, and fields the request
      // omits are lost. Putting the old status back keeps an edit from marking a bill paid or
      // reopening it.
      json status = bill->value("status", json());
      *bill = storedBill(r.json(), (*bill)["id"]);
      if (!status.is_null()) (*bill)["status"] = status;
      audit("update", "bill", (*bill)["id"]);
      return Reply::json(*bill);
    });
    // The request body is not read, so a payment of any amount settles the whole bill.
    server.on("PUT", base + "/bills/:id/record-payment", [this](const RecordedRequest& r) {
      json* bill = findBill(r.param("id"));
      if (!bill) return Reply::json({{"detail", "Bill not found"}}, 404);
      if (bill->value("status", "") == "paid") return Reply::json({{"detail", "Bill is already paid"}}, 400);
      (*bill)["status"] = "paid";
      audit("pay", "bill", (*bill)["id"]);
      return Reply::json(*bill);
    });
  }

  // An HTML page naming what it was asked to render, as text.
  Reply preview(const RecordedRequest& r) {
    std::string html = "<html><body>";
    for (const auto& [key, value] : r.queryParams) html += "<p>" + key + "=" + value + "</p>";
    Reply reply = Reply::text(html + "</body></html>");
    reply.contentType = "text/html";
    // Each request uses up the front delay, and once the list is empty previews are answered
    // without one. With delays of 300 ms and 0 ms, the first of two quick requests can be answered
    // after the second.
    if (!previewDelays.empty()) {
      reply.after(previewDelays.front());
      previewDelays.erase(previewDelays.begin());
    }
    return reply;
  }

  // Checks everything before changing anything, so a refused entry uses up no number or id and
  // leaves no audit entry. The bulk and opening-balance routes rely on the same checks.
  Reply createEntry(const json& body) {
    const json lines = body.value("lines", json());
    if (!lines.is_array() || lines.size() < 2)
      return Reply::json({{"detail", "A journal entry needs at least two lines"}}, 422);
    DecimalAmount debit, credit;
    for (const auto& line : lines) {
      if (!line.is_object() || !hasAccount(line.value("account_id", json())))
        return Reply::json({{"detail", "Account not found"}}, 400);
      debit += DecimalAmount::fromJsonOrZero(line.contains("debit") ? &line["debit"] : nullptr);
      credit += DecimalAmount::fromJsonOrZero(line.contains("credit") ? &line["credit"] : nullptr);
    }
    // Equal sides are not enough, as an entry of zero against zero is refused too. Debiting Cash
    // 50 and crediting Egg sales 50 passes; 50 against 40 does not.
    if (debit != credit || debit.isZero()) return Reply::json({{"detail", "Debits must equal credits"}}, 400);
    char number[16];
    std::snprintf(number, sizeof number, "JE-%04d", nextEntry++);
    // An entry is posted unless the request says "post": false, so leaving the key out posts it.
    json entry = {{"id", nextId++},
                  {"entry_number", number},
                  {"entry_date", body.value("entry_date", json())},
                  {"memo", body.value("memo", json())},
                  {"status", body.value("post", true) ? "posted" : "draft"},
                  {"lines", lines}};
    entries.push_back(entry);
    audit("create", "journal_entry", entry["id"]);
    return Reply::json(entry, 201);
  }

  Reply createTaxCode(const json& body) {
    const std::string code = body.value("code", std::string());
    if (code.empty()) return Reply::json({{"detail", "Code is required"}}, 422);
    // The match is exact and case-sensitive, so "VAT" and "vat" can exist side by side.
    for (const auto& t : taxCodes)
      if (t["code"] == code) return Reply::json({{"detail", "Tax code already exists"}}, 400);
    json stored = body;
    stored["id"] = nextId++;
    taxCodes.push_back(stored);
    audit("create", "tax_code", stored["id"]);
    return Reply::json(stored, 201);
  }
};

// The books' pages in the app's router, over a start page of their own.
class AccountingPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The routes come before the first navigation so that whatever the start page loads finds an
    // answer. Clearing the log last means a test sees only the requests it caused itself.
    books.serve(app.server);
    app.go(kStartPage);
    app.server.clearRequests();
  }

  testsupport::AppHarness app{"farmer"};
  Books books;

  // Pushes `location` over the start page and lets it load.
  void open(const std::string& location) {
    // The push is started without waiting for its result; settle() does the waiting.
    engine::detach(app.router().pushAny(location));
    settle();
  }
  void settle() {
    // A page counts as loaded when no navigation is running and no progress indicator is left. A
    // test that wants to see the loading state therefore has to push the page and pump by itself
    // instead of calling open().
    app.tester.pumpUntil(
        [&] {
          return !app.router().isNavigating() && !app.tester.exists(engine::byKind(engine::PrimitiveKind::Progress));
        },
        std::chrono::seconds(10));
    app.settle();
  }
};

}  // namespace hub::accounting::testing
