/*
 * Plays the accounting server in memory for tests: serve registers handlers that look a record up,
 * check the request, change the JSON in place and reply. Saves pass through one chain: the
 * client's fields are copied, the customer's name is looked up, then the totals are computed, each
 * step reading what the one before wrote. Payments, statements and aging later read the stored
 * amounts instead of computing the lines again. The handlers read the store's members at request
 * time, so a test can change contacts, leads or the failure switches after serve.
 */
#pragma once
// Invoices and quotes on the fake back end, kept in the books' list: one
// record by id, payments (amount_paid up, balance_due down, "partial" or
// "paid"), send, void, promote (a new number and id), collection and the
// PDF; the accounting contacts with their statements, and receivables by
// age, both computed from the invoices. The editor's requests: create and
// update (numbered, "draft" or "sent", totals computed exactly and stored
// rounded to cents), quotes from a CRM lead, the farms and the leads.

#include <chrono>
#include <string>

#include "core/utils/decimal_amount.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {

// The handlers hold a pointer to this object, so it must stay alive and in place while the server
// can still call them.
struct InvoiceStore {
  // Not owned: what the handlers write shows up in the caller's array, which must outlive the
  // store. Appending may move the elements, so pointers and references to records are good only
  // until the next append.
  json& invoices;
  json contacts = json::array();
  std::string pdfBody = "%PDF-1.4\n% invoice\n";
  // The day the aging counts from.
  std::chrono::year_month_day today{std::chrono::year(2026), std::chrono::month(12), std::chrono::day(16)};
  // One counter for invoices, quotes and contacts. An id the caller supplies through add does not
  // move it, so supplied ids should stay clear of the range from 500 up.
  int nextId = 500;
  // Shared by both prefixes: a first invoice is INV-0001, a quote after it QUO-0002, and promoting
  // that quote gives INV-0003.
  int nextNumber = 1;
  // The tax codes totals are computed with (the books' list); none: no tax.
  const json* taxCodes = nullptr;
  // The farmer's farms ("/farmers/farms") and the CRM leads by id.
  json farms = json::array();
  // Each lead needs an "id". It is compared as JSON text, so the number 7 matches the path part 7,
  // while the string "7" keeps its quotes and does not.
  json leads = json::array();
  // A create with "mark_sent" answers "sent"; false: it stays a draft until
  // it is sent.
  bool markSentOnCreate = true;
  // The next sends answered 500; e-mail that cannot be delivered.
  int failingSends = 0;
  // Only turns "email_sent" false: the save or send still succeeds and a draft still becomes
  // "sent".
  bool emailFails = false;

  // In the initializer the outer name is the member and the inner one the parameter, so the
  // reference binds to the caller's array.
  explicit InvoiceStore(json& invoices) : invoices(invoices) {}

  // Compares ids as decimal text, since the path gives a string; "0500" does not find 500. Records
  // without an id are skipped, and the first match wins.
  json* find(const std::string& id) {
    for (auto& invoice : invoices)
      if (invoice.contains("id") && std::to_string(invoice["id"].get<std::int64_t>()) == id) return &invoice;
    return nullptr;
  }

  // A whole amount goes as an integer, as the back end writes it.
  static json number(const DecimalAmount& value) {
    // Text without a point, such as "120", parses to a JSON integer; a value like 12.5 goes
    // through toJson.
    const std::string text = value.exactText();
    if (text.find('.') == std::string::npos) return json::parse(text);
    return value.toJson();
  }

  // A missing key is passed on as a null pointer and read as zero, so records added with few
  // fields still work in sums.
  static DecimalAmount amount(const json& record, const char* key) {
    return DecimalAmount::fromJsonOrZero(record.contains(key) ? &record[key] : nullptr);
  }

  // An invoice as the back end answers it: balance_due kept with amount_paid.
  json& add(json invoice) {
    // Only the id is filled in. Amounts stay as given, so a record meant to count in aging or a
    // statement must bring its own balance_due.
    if (!invoice.contains("id")) invoice["id"] = nextId++;
    invoices.push_back(std::move(invoice));
    return invoices.back();
  }

  void serve(testsupport::FakeBackend& server) {
    const std::string base = "/api/v1/accounting";
    // Wraps a handler so that it runs only with a record found. fn is copied into the returned
    // lambda because withInvoice itself is gone once serve returns.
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
    server.on("POST", base + "/invoices/:id/send", withInvoice([this](json& i, const RecordedRequest& r) {
                // Checked before the status changes, so a failed send leaves a draft a draft. With
                // failingSends at 2, two sends answer 500 and the third works. An unknown id
                // answers 404 earlier and uses up no failure.
                if (failingSends > 0) {
                  --failingSends;
                  return Reply::json({{"detail", "Mail server unavailable"}}, 500);
                }
                // Sending again leaves "partial", "paid" or any other status as it is.
                if (i.value("status", "") == "draft") i["status"] = "sent";
                return Reply::json(withEmail(i, r.json()));
              }));
    server.on("POST", base + "/invoices", [this](const RecordedRequest& r) { return create(r.json()); });
    server.on("PUT", base + "/invoices/:id",
              withInvoice([this](json& i, const RecordedRequest& r) { return update(i, r.json()); }));
    // The id in this path is a lead's, so the invoice lookup of withInvoice would not fit here.
    server.on("POST", base + "/invoices/from-lead/:id",
              [this](const RecordedRequest& r) { return quoteFromLead(r.params.at("id"), r.json()); });
    // The farms come wrapped in "items", whereas the contacts route answers a bare array.
    server.on("GET", "/api/v1/farmers/farms", [this](const RecordedRequest&) {
      return Reply::json({{"items", farms}});
    });
    server.on("GET", "/api/v1/crm/leads/:id", [this](const RecordedRequest& r) {
      for (const auto& lead : leads)
        if (lead["id"].dump() == r.params.at("id")) return Reply::json(lead);
      return Reply::json({{"detail", "Lead not found"}}, 404);
    });
    server.on("POST", base + "/invoices/:id/void", withInvoice([](json& i, const RecordedRequest&) {
                if (i.value("status", "") == "paid")
                  return Reply::json({{"detail", "A paid invoice cannot be voided"}}, 400);
                // balance_due is left standing; aging and the statement's open balance leave the
                // record out by its status.
                i["status"] = "void";
                return Reply::json(i);
              }));
    server.on("POST", base + "/invoices/:id/promote-to-invoice",
              withInvoice([this](json& i, const RecordedRequest&) { return promote(i); }));
    server.on("PUT", base + "/invoices/:id/collection", withInvoice([](json& i, const RecordedRequest& r) {
                const json body = r.json();
                // A key missing from the body is stored as null, so leaving it out clears the
                // earlier value.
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
      // Replaces any id the client sent.
      contact["id"] = nextId++;
      contacts.push_back(contact);
      return Reply::json(contact, 201);
    });
    server.on("GET", base + "/contacts/:id/statement", [this](const RecordedRequest& r) { return statement(r); });
    server.on("GET", base + "/ar/aging", [this](const RecordedRequest&) { return Reply::json(aging()); });
  }

  // A null id matches nothing. Without that check it would equal the null default of a contact
  // that has no id.
  const json* contact(const json& id) const {
    for (const auto& c : contacts)
      if (!id.is_null() && c.value("id", json()) == id) return &c;
    return nullptr;
  }

  // The answer of a save or a send: "email_sent" when e-mail was asked for,
  // the customer has an address and delivery works. Not stored.
  json withEmail(const json& invoice, const json& body) const {
    // Works on a copy, which keeps "email_sent" out of the stored record.
    json answer = invoice;
    const json* customer = contact(invoice.value("contact_id", json()));
    // The null check has to come first, because reading a JSON null as a string throws.
    const bool hasEmail = customer && !customer->value("email", json()).is_null() &&
                          !customer->value("email", json()).get<std::string>().empty();
    answer["email_sent"] = body.is_object() && body.value("send_email_to_client", false) && hasEmail && !emailFails;
    return answer;
  }

  // Rounds by way of text: fixed(2) is parsed back into an amount. The dereference relies on that
  // text being a readable number.
  static DecimalAmount cents(const DecimalAmount& value) { return *DecimalAmount::parse(value.fixed(2)); }

  // The fallback covers a missing key, a null and an unreadable value alike. Thus a line without a
  // quantity counts as 1, and one without a price as 0.
  static DecimalAmount numberIn(const json& record, const char* key, std::int64_t absent) {
    if (!record.contains(key) || record[key].is_null()) return DecimalAmount::fromInteger(absent);
    return DecimalAmount::fromJson(record[key]).value_or(DecimalAmount::fromInteger(absent));
  }

  // A percentage, such as 15, not a fraction. No code list, no code on the line or an unknown code
  // all give zero.
  DecimalAmount rateOf(const json& line) const {
    if (!taxCodes || !line.contains("tax_code")) return DecimalAmount();
    for (const auto& code : *taxCodes)
      if (code.value("code", json()) == line["tax_code"]) return amount(code, "rate_percent");
    return DecimalAmount();
  }

  // The totals of the lines and the invoice discount, exact, each stored
  // rounded to cents: tax on each line after its own discount.
  void total(json& invoice) const {
    const DecimalAmount hundred = DecimalAmount::fromInteger(100);
    DecimalAmount subtotal, tax;
    json lines = json::array();
    // Each line is a copy; the changed lines are collected and written back after the loop.
    // Example: 2 at 50 with 10 percent off is gross 100 and net 90; at a tax rate of 15 the tax is
    // 13.50.
    for (json line : invoice.value("lines", json::array())) {
      const DecimalAmount gross = numberIn(line, "quantity", 1) * numberIn(line, "unit_price", 0);
      const DecimalAmount discount = numberIn(line, "discount_value", 0);
      DecimalAmount net = gross;
      // A negative line, such as a credit, takes no discount.
      if (discount.sign() > 0 && gross.sign() > 0) {
        if (line.value("discount_type", "percent") == "fixed") {
          net = gross - discount;
          // A fixed discount of 30 on a line of 20 gives 0, not -10.
          if (net.sign() < 0) net = DecimalAmount();
        } else {
          // Percentages above 100 count as 100, so the net cannot fall below zero.
          net = gross - (gross * (discount > hundred ? hundred : discount)).dividedBy100();
        }
      }
      // Adds the unrounded net. Three lines of 0.333 each show 0.33, yet the subtotal is 0.999 and
      // is stored as 1, so it can differ from the sum of the line totals.
      subtotal += net;
      tax += (net * rateOf(line)).dividedBy100();
      line["line_total"] = number(cents(net));
      lines.push_back(std::move(line));
    }
    DecimalAmount off;
    // The invoice discount follows the same limits: a fixed one stops at the subtotal, a
    // percentage at 100.
    const DecimalAmount asked = numberIn(invoice, "discount_value", 0);
    if (asked.sign() > 0 && subtotal.sign() > 0)
      off = invoice.value("discount_type", "percent") == "fixed"
                ? (asked < subtotal ? asked : subtotal)
                : (subtotal * (asked > hundred ? hundred : asked)).dividedBy100();
    // The invoice discount does not lower the tax. With subtotal 90, tax 13.50 and 10 percent off,
    // the total is 90 - 9 + 13.50 = 94.50.
    DecimalAmount grand = subtotal - off + tax;
    // Credits larger than the charges give a total of zero, while the stored subtotal stays
    // negative.
    if (grand.sign() < 0) grand = DecimalAmount();
    invoice["lines"] = lines;
    invoice["subtotal"] = number(cents(subtotal));
    invoice["discount_amount"] = number(cents(off));
    invoice["tax_total"] = number(cents(tax));
    invoice["total"] = number(cents(grand));
    // Starts the balance afresh. A payment taken by pay moves the status to "partial" or "paid",
    // which update refuses, so editing does not wipe it.
    invoice["amount_paid"] = 0;
    invoice["balance_due"] = invoice["total"];
  }

  std::string nextDocumentNumber(const char* prefix) {
    char text[16];
    // Pads to four digits; from 10000 on the number simply grows wider. snprintf cuts the text to
    // the buffer, so the prefix must stay short.
    std::snprintf(text, sizeof text, "%s-%04d", prefix, nextNumber++);
    return text;
  }

  // The keys of an editor's body the store keeps.
  static void takeBody(json& invoice, const json& body) {
    // The body replaces these fields as a whole: a key it lacks is erased, not kept. Id, number,
    // status and the computed amounts are absent from the list, so a client cannot set them here.
    for (const char* key :
         {"contact_id", "farm_id", "show_farm_logo", "show_farm_name", "template_id", "issue_date", "due_date", "lines",
          "notes", "reference", "payment_instructions", "payment_method_keys", "discount_type", "discount_value",
          "discount_percent", "collection_status", "collection_location"}) {
      if (body.contains(key))
        invoice[key] = body[key];
      else
        invoice.erase(key);
    }
  }

  // Must run after contact_id is set. The name is a copy, so a later change to the contact does
  // not reach the invoice until it is saved again.
  void nameCustomer(json& invoice) const {
    if (const json* customer = contact(invoice.value("contact_id", json())))
      invoice["contact_name"] = customer->value("name", json());
    else
      invoice.erase("contact_name");
  }

  Reply create(const json& body) {
    // The object test comes first because value throws on other JSON types. Refusing before the
    // counters are touched means a bad body uses up no id or number.
    if (!body.is_object() || !body.value("lines", json()).is_array() || body["lines"].empty())
      return Reply::json({{"detail", "An invoice needs at least one line"}}, 422);
    json invoice = {{"id", nextId++}, {"invoice_number", nextDocumentNumber("INV")}, {"document_type", "invoice"}};
    takeBody(invoice, body);
    // "sent" needs both the request's flag and the store's switch.
    invoice["status"] = body.value("mark_sent", false) && markSentOnCreate ? "sent" : "draft";
    nameCustomer(invoice);
    total(invoice);
    invoices.push_back(invoice);
    return Reply::json(withEmail(invoice, body), 201);
  }

  Reply update(json& invoice, const json& body) {
    if (!body.is_object() || !body.value("lines", json()).is_array() || body["lines"].empty())
      return Reply::json({{"detail", "An invoice needs at least one line"}}, 422);
    const std::string status = invoice.value("status", "draft");
    // Checked before anything is written, so a refused edit leaves the record unchanged. A record
    // without a status counts as a draft.
    if (status != "draft" && status != "sent")
      return Reply::json({{"detail", "Only a draft or sent invoice can be edited"}}, 400);
    takeBody(invoice, body);
    nameCustomer(invoice);
    total(invoice);
    return Reply::json(withEmail(invoice, body));
  }

  // A quote for the lead: its lines, notes and farm; the customer is the
  // lead's accounting contact when it has one.
  Reply quoteFromLead(const std::string& leadId, const json& body) {
    const json* lead = nullptr;
    for (const auto& l : leads)
      if (l["id"].dump() == leadId) lead = &l;
    if (!lead) return Reply::json({{"detail", "Lead not found"}}, 404);
    if (!body.is_object() || !body.value("lines", json()).is_array() || body["lines"].empty())
      return Reply::json({{"detail", "A quote needs at least one line"}}, 422);
    // The dates are fixed text and do not follow today if a test changes it. Without an accounting
    // contact, contact_id is null and the quote gets no contact_name.
    json quote = {{"id", nextId++},           {"invoice_number", nextDocumentNumber("QUO")},
                  {"document_type", "quote"}, {"status", "draft"},
                  {"lead_id", (*lead)["id"]}, {"issue_date", "2026-12-16"},
                  {"due_date", "2026-12-30"}, {"contact_id", lead->value("accounting_contact_id", json())}};
    // Only these keys are taken, so an invoice discount in the body has no effect on a quote's
    // total.
    for (const char* key : {"lines", "notes", "farm_id"})
      if (body.contains(key)) quote[key] = body[key];
    nameCustomer(quote);
    total(quote);
    invoices.push_back(quote);
    return Reply::json(quote, 201);
  }

  Reply pay(json& invoice, const json& body) {
    const auto paid = DecimalAmount::fromJson(body.value("amount", json()));
    // A missing, unreadable, zero or negative amount is refused before the record changes.
    if (!paid || paid->sign() <= 0) return Reply::json({{"detail", "Amount must be positive"}}, 422);
    if (invoice.value("document_type", "invoice") == "quote")
      return Reply::json({{"detail", "A quote takes no payments"}}, 400);
    const DecimalAmount total = amount(invoice, "total");
    const DecimalAmount sum = amount(invoice, "amount_paid") + *paid;
    // Computed from the total, not from the old balance_due. On a total of 100, paying 40 leaves
    // 60 and "partial"; paying 60 more leaves 0 and "paid".
    DecimalAmount balance = total - sum;
    // An overpayment keeps its full sum: 120 paid on 100 stores amount_paid 120 and balance_due 0.
    if (balance.sign() < 0) balance = DecimalAmount();
    invoice["amount_paid"] = number(sum);
    invoice["balance_due"] = number(balance);
    invoice["status"] = balance.isZero() ? "paid" : "partial";
    // The list is made at the first payment, also when the record holds a null there.
    if (!invoice.contains("payments") || !invoice["payments"].is_array()) invoice["payments"] = json::array();
    invoice["payments"].push_back(
        {{"amount", number(*paid)}, {"payment_method", body.value("payment_method", "")}, {"paid_at", "2026-12-16"}});
    return Reply::json(invoice);
  }

  Reply promote(json& quote) {
    if (quote.value("document_type", "invoice") != "quote")
      return Reply::json({{"detail", "Only a quote can be promoted"}}, 400);
    // Copied before the quote is marked, so lines, customer and amounts carry over while the quote
    // stays in the list as "accepted".
    json invoice = quote;
    // Within this method the buffer hides the static number function.
    char number[16];
    std::snprintf(number, sizeof number, "INV-%04d", nextNumber++);
    invoice["id"] = nextId++;
    invoice["document_type"] = "invoice";
    invoice["invoice_number"] = number;
    invoice["status"] = "draft";
    quote["status"] = "accepted";
    // Must come after the last use of quote: appending can move the array's elements and leave
    // that reference dangling. The answer uses the local copy.
    invoices.push_back(invoice);
    return Reply::json(invoice);
  }

  Reply statement(const RecordedRequest& r) {
    const std::string id = r.params.at("id");
    // This local hides the contact method; the path id is text, so ids are compared as strings
    // here.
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
      // A void invoice is listed but adds nothing: a void 50 and an open 30 give an open balance
      // of 30.
      if (invoice.value("status", "") != "void") open += amount(invoice, "balance_due");
    }
    json contactPart = json::object();
    // Keys the contact lacks are left out of the answer, not sent as null.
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
      // Paid and credit balances are passed over, so they do not reduce a bucket.
      if (balance.sign() <= 0) continue;
      // Stays 0 when the due date is missing or does not read as three numbers, which puts the
      // balance under "current".
      long overdue = 0;
      const std::string due = invoice.value("due_date", "");
      int y = 0, m = 0, d = 0;
      if (std::sscanf(due.c_str(), "%d-%d-%d", &y, &m, &d) == 3)
        overdue = (sys_days(today) - sys_days(year(y) / month(unsigned(m)) / day(unsigned(d)))).count();
      // Each balance lands in one bucket. Counted from 2026-12-16, a due date of the same day is
      // current, 2026-11-16 is 30 days and goes to days30, 2026-11-15 is 31 and goes to days60;
      // from 61 days on it is days90.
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
