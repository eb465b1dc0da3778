#pragma once
// Invoices and quotes on the fake back end, kept in the books' list: one
// record by id, payments (amount_paid up, balance_due down, "partial" or
// "paid"), send, void, promote (a new number and id), collection and the
// PDF; the accounting contacts with their statements, and receivables by
// age, both computed from the invoices.

#include <chrono>
#include <string>

#include "core/utils/decimal_amount.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {

struct InvoiceStore {
  json& invoices;
  json contacts = json::array();
  std::string pdfBody = "%PDF-1.4\n% invoice\n";
  // The day the aging counts from.
  std::chrono::year_month_day today{std::chrono::year(2026), std::chrono::month(12), std::chrono::day(16)};
  int nextId = 500;
  int nextNumber = 1;

  explicit InvoiceStore(json& invoices) : invoices(invoices) {}

  json* find(const std::string& id) {
    for (auto& invoice : invoices)
      if (invoice.contains("id") && std::to_string(invoice["id"].get<std::int64_t>()) == id) return &invoice;
    return nullptr;
  }

  // A whole amount goes as an integer, as the back end writes it.
  static json number(const DecimalAmount& value) {
    const std::string text = value.exactText();
    if (text.find('.') == std::string::npos) return json::parse(text);
    return value.toJson();
  }

  static DecimalAmount amount(const json& record, const char* key) {
    return DecimalAmount::fromJsonOrZero(record.contains(key) ? &record[key] : nullptr);
  }

  // An invoice as the back end answers it: balance_due kept with amount_paid.
  json& add(json invoice) {
    if (!invoice.contains("id")) invoice["id"] = nextId++;
    invoices.push_back(std::move(invoice));
    return invoices.back();
  }

  void serve(testsupport::FakeBackend& server) {
    const std::string base = "/api/v1/accounting";
    auto withInvoice = [this](auto fn) {
      return [this, fn](const RecordedRequest& r) {
        json* invoice = find(r.params.at("id"));
        if (!invoice) return Reply::json({{"detail", "Invoice not found"}}, 404);
        return fn(*invoice, r);
      };
    };
    server.on("GET", base + "/invoices/:id",
              withInvoice([](json& i, const RecordedRequest&) { return Reply::json(i); }));
    server.on("PUT", base + "/invoices/:id/record-payment",
              withInvoice([this](json& i, const RecordedRequest& r) { return pay(i, r.json()); }));
    server.on("POST", base + "/invoices/:id/send", withInvoice([](json& i, const RecordedRequest&) {
                if (i.value("status", "") == "draft") i["status"] = "sent";
                return Reply::json(i);
              }));
    server.on("POST", base + "/invoices/:id/void", withInvoice([](json& i, const RecordedRequest&) {
                if (i.value("status", "") == "paid")
                  return Reply::json({{"detail", "A paid invoice cannot be voided"}}, 400);
                i["status"] = "void";
                return Reply::json(i);
              }));
    server.on("POST", base + "/invoices/:id/promote-to-invoice",
              withInvoice([this](json& i, const RecordedRequest&) { return promote(i); }));
    server.on("PUT", base + "/invoices/:id/collection", withInvoice([](json& i, const RecordedRequest& r) {
                const json body = r.json();
                i["collection_status"] = body.value("collection_status", json());
                i["collection_location"] = body.value("collection_location", json());
                return Reply::json(i);
              }));
    server.on("GET", base + "/invoices/:id/pdf",
              withInvoice([this](json&, const RecordedRequest&) { return Reply::bytes(pdfBody, "application/pdf"); }));
    server.on("GET", base + "/contacts", [this](const RecordedRequest&) { return Reply::json(contacts); });
    server.on("POST", base + "/contacts", [this](const RecordedRequest& r) {
      json contact = r.json();
      if (!contact.is_object() || contact.value("name", "").empty())
        return Reply::json({{"detail", "Name is required"}}, 422);
      contact["id"] = nextId++;
      contacts.push_back(contact);
      return Reply::json(contact, 201);
    });
    server.on("GET", base + "/contacts/:id/statement", [this](const RecordedRequest& r) { return statement(r); });
    server.on("GET", base + "/ar/aging", [this](const RecordedRequest&) { return Reply::json(aging()); });
  }

  Reply pay(json& invoice, const json& body) {
    const auto paid = DecimalAmount::fromJson(body.value("amount", json()));
    if (!paid || paid->sign() <= 0) return Reply::json({{"detail", "Amount must be positive"}}, 422);
    if (invoice.value("document_type", "invoice") == "quote")
      return Reply::json({{"detail", "A quote takes no payments"}}, 400);
    const DecimalAmount total = amount(invoice, "total");
    const DecimalAmount sum = amount(invoice, "amount_paid") + *paid;
    DecimalAmount balance = total - sum;
    if (balance.sign() < 0) balance = DecimalAmount();
    invoice["amount_paid"] = number(sum);
    invoice["balance_due"] = number(balance);
    invoice["status"] = balance.isZero() ? "paid" : "partial";
    if (!invoice.contains("payments") || !invoice["payments"].is_array()) invoice["payments"] = json::array();
    invoice["payments"].push_back(
        {{"amount", number(*paid)}, {"payment_method", body.value("payment_method", "")}, {"paid_at", "2026-12-16"}});
    return Reply::json(invoice);
  }

  Reply promote(json& quote) {
    if (quote.value("document_type", "invoice") != "quote")
      return Reply::json({{"detail", "Only a quote can be promoted"}}, 400);
    json invoice = quote;
    char number[16];
    std::snprintf(number, sizeof number, "INV-%04d", nextNumber++);
    invoice["id"] = nextId++;
    invoice["document_type"] = "invoice";
    invoice["invoice_number"] = number;
    invoice["status"] = "draft";
    quote["status"] = "accepted";
    invoices.push_back(invoice);
    return Reply::json(invoice);
  }

  Reply statement(const RecordedRequest& r) {
    const std::string id = r.params.at("id");
    const json* contact = nullptr;
    for (const auto& c : contacts)
      if (std::to_string(c.value("id", std::int64_t(0))) == id) contact = &c;
    if (!contact) return Reply::json({{"detail", "Contact not found"}}, 404);
    DecimalAmount open;
    json listed = json::array();
    for (const auto& invoice : invoices) {
      if (std::to_string(invoice.value("contact_id", std::int64_t(0))) != id) continue;
      listed.push_back({{"invoice_number", invoice.value("invoice_number", json())},
                        {"issue_date", invoice.value("issue_date", json())},
                        {"status", invoice.value("status", json())},
                        {"total", invoice.value("total", json())}});
      if (invoice.value("status", "") != "void") open += amount(invoice, "balance_due");
    }
    json contactPart = json::object();
    for (const char* key : {"name", "email", "phone"})
      if (contact->contains(key)) contactPart[key] = (*contact)[key];
    return Reply::json({{"contact", contactPart}, {"open_balance", number(open)}, {"invoices", listed}});
  }

  // Open invoice balances by the days since they fell due.
  json aging() const {
    using namespace std::chrono;
    DecimalAmount current, days30, days60, days90;
    for (const auto& invoice : invoices) {
      if (invoice.value("status", "") == "void" || invoice.value("document_type", "invoice") == "quote") continue;
      const DecimalAmount balance = amount(invoice, "balance_due");
      if (balance.sign() <= 0) continue;
      long overdue = 0;
      const std::string due = invoice.value("due_date", "");
      int y = 0, m = 0, d = 0;
      if (std::sscanf(due.c_str(), "%d-%d-%d", &y, &m, &d) == 3)
        overdue = (sys_days(today) - sys_days(year(y) / month(unsigned(m)) / day(unsigned(d)))).count();
      if (overdue <= 0)
        current += balance;
      else if (overdue <= 30)
        days30 += balance;
      else if (overdue <= 60)
        days60 += balance;
      else
        days90 += balance;
    }
    return {
        {"buckets",
         {{"current", number(current)}, {"30", number(days30)}, {"60", number(days60)}, {"90_plus", number(days90)}}}};
  }
};

}  // namespace hub::accounting::testing
