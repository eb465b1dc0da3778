// The invoice detail against the fake back end: the figures in exact money,
// what each status shows, the actions and their failures, and the public
// invoice page it opens.

#include <gtest/gtest.h>

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/embed/method_channel.h"
#include "features/accounting/data/accounting_service.h"
#include "features/invoicing/domain/invoice_detail.h"
#include "features/invoicing/presentation/pages/public_invoice_page.h"
#include "tests/accounting/invoice_store.h"

namespace hub::invoicing::testing {
namespace {

using namespace accounting::testing;

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;

// A complete sent invoice over 1000, with the given fields laid on top. A null field removes its
// key and does not store null, so {"invoice_number", nullptr} makes an invoice without a number.
// An empty {} is a null JSON value, which has no items and leaves the base record as it is.
json invoice(json fields) {
  json record = {
      {"id", 42},
      {"invoice_number", "INV-0042"},
      {"document_type", "invoice"},
      {"status", "sent"},
      {"contact_name", "Agro Mart"},
      {"issue_date", "2026-12-01"},
      {"due_date", "2026-12-31"},
      {"subtotal", 1000},
      {"tax_total", 0},
      {"total", 1000},
      {"lines",
       json::array({{{"description", "Eggs, tray"}, {"quantity", 10}, {"unit_price", 100}, {"line_total", 1000}}})}};
  for (const auto& [key, value] : fields.items()) {
    if (value.is_null())
      record.erase(key);
    else
      record[key] = value;
  }
  return record;
}

// Serves invoices from the fake store and catches every address handed to the browser. The store
// works on books.invoices, so tests read results there and empty that array before they use id 42
// again.
class InvoiceDetailTest : public AccountingPageTest {
 protected:
  // The base set-up comes first; the invoice routes are then added to its server.
  void SetUp() override {
    AccountingPageTest::SetUp();
    store.serve(app.server);
  }

  InvoiceStore store{books.invoices};
  std::vector<std::string> launched;
  // Stands in for the platform side of the launcher channel: it notes the address and answers
  // true, as if the browser had opened. It is declared after launched, so it is removed before the
  // vector it writes to.
  engine::Messenger::ScopedHandler launcher{"quorvel_hub/url_launcher",
                                            [this](engine::MethodCall call) -> engine::Task<nlohmann::json> {
                                              launched.push_back(call.args["url"].get<std::string>());
                                              co_return true;
                                            }};

  void openInvoice(json record) {
    // The id is read before the record is moved into the store.
    const auto id = record["id"].get<std::int64_t>();
    store.add(std::move(record));
    open("/accounting/invoices/" + std::to_string(id));
  }
  // For entries of the "More actions" menu. An entry that asks for confirmation leaves its dialog
  // open for the caller.
  void menu(const std::string& entry) {
    app.tester.tap(byTooltip("More actions"));
    app.settle();
    app.tester.tap(byText(entry));
    settle();
  }
  bool shows(const std::string& text) { return app.tester.exists(byText(text)); }
  // Opens the payment dialog, types `amount` and records it.
  void record(const std::string& amount) {
    app.tester.tap(byText("Record payment received"));
    app.settle();
    app.tester.enterText(byFieldLabel("Amount (MWK)"), amount);
    app.tester.tap(byText("Record"));
    settle();
  }
};

TEST_F(InvoiceDetailTest, PaidAndBalanceAreExact) {
  struct Case {
    json fields;
    std::vector<std::string> shown, hidden;
    // The amount the payment dialog should offer. Empty means that the invoice is settled and the
    // dialog is not opened.
    std::string prefill;
  } cases[] = {
      {{{"amount_paid", 400}},
       {"Paid", "400 MWK", "Balance due", "600 MWK", "How to pay", "Record payment received", "Total"},
       {"Paid in full"},
       "600"},
      // 100.03 - 100.02 is 0.01 exactly: settled, not open.
      {{{"total", 100.03}, {"amount_paid", 100.02}},
       {"Paid in full", "100.02 MWK"},
       {"Balance due", "How to pay", "Record payment received"},
       ""},
      {{{"total", 1000.10}, {"amount_paid", 400.05}}, {"600.05 MWK", "400.05 MWK"}, {"Paid in full"}, "600.05"},
      {{{"amount_paid", 0.4}, {"balance_due", 600.5}}, {"0.40 MWK", "600.50 MWK"}, {}, "600.50"},
  };
  for (auto& c : cases) {
    json fields = c.fields;
    // Instructions are given in every case, so a missing "How to pay" comes from the settled
    // balance and not from missing data.
    fields["payment_instructions"] = "Pay at the farm gate";
    openInvoice(invoice(fields));
    app.waitFor("INV-0042");
    // A stored balance_due wins over the difference: with 0.4 paid of 1000 the page shows the
    // stored 600.50 and not 999.60. Whole amounts appear without decimals, others with two.
    for (const auto& t : c.shown) EXPECT_TRUE(shows(t)) << t << " in " << c.fields;
    for (const auto& t : c.hidden) EXPECT_FALSE(shows(t)) << t << " in " << c.fields;
    if (!c.prefill.empty()) {
      app.tester.tap(byText("Record payment received"));
      app.settle();
      EXPECT_EQ(app.tester.fieldText(byFieldLabel("Amount (MWK)")), c.prefill) << c.fields;
      app.tester.tap(byText("Cancel"));
      app.settle();
    }
    app.router().pop();
    settle();
    // The next case uses id 42 again, so the old record has to go.
    books.invoices = json::array();
  }
}

TEST_F(InvoiceDetailTest, RecordingTheExactBalanceSettlesTheInvoice) {
  openInvoice(invoice({{"total", 1000.10}, {"amount_paid", 400.05}}));
  app.waitFor("Balance due");
  // 1000.10 - 400.05 is exactly 600.05. Recording that sum must leave no remainder, or the invoice
  // would stay open.
  record("600.05");
  app.waitFor("Paid in full");
  const auto sent = app.sent("PUT", "/accounting/invoices/42/record-payment");
  ASSERT_EQ(sent.size(), 1u);
  // The amount goes as a JSON number, and the payment method is cash when the user has not changed
  // it.
  EXPECT_EQ(sent[0].json(), json({{"amount", 600.05}, {"payment_method", "cash"}}));
  EXPECT_EQ(books.invoices[0]["status"], "paid");
  EXPECT_TRUE(shows("Payment recorded"));
  EXPECT_TRUE(shows("Payments received"));
  EXPECT_TRUE(shows("cash · 2026-12-16"));
  EXPECT_FALSE(shows("Record payment received"));
}

TEST_F(InvoiceDetailTest, AnAmountAboveTheBalanceAsksFirst) {
  openInvoice(invoice({{"amount_paid", 400}}));
  app.waitFor("Balance due");
  record("800");
  // 800 is more than the open 600, so a question comes before the request. Cancelling it must send
  // nothing.
  EXPECT_TRUE(shows("The balance due is 600 MWK. Record 800 MWK anyway?"));
  app.tester.tap(byText("Cancel"));
  settle();
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/invoices/42/record-payment"), 0u);
  record("800");
  // This press answers the question; the one in the dialog was made inside record().
  app.tester.tap(byText("Record"));
  app.waitForRequests("PUT", "/accounting/invoices/42/record-payment");
  app.waitFor("Paid in full");
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/invoices/42/record-payment"), 1u);
}

TEST_F(InvoiceDetailTest, AnInvalidAmountSendsNothing) {
  openInvoice(invoice({{"amount_paid", 400}}));
  app.waitFor("Balance due");
  // Text, zero, a negative number and blanks are all stopped in the dialog, before a request is
  // made.
  for (const char* typed : {"abc", "0", "-5", "  "}) {
    record(typed);
    EXPECT_TRUE(shows("Enter a valid amount")) << typed;
  }
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/invoices/42/record-payment"), 0u);
}

// Two clicks in one frame, then a press while the request runs: one dialog,
// one request each.
TEST_F(InvoiceDetailTest, EachActionRunsOnceForADoubleClickAndAPressWhileItRuns) {
  struct Case {
    const char* name;
    json fields;
    std::function<void()> press;  // leaves the action's request running
    engine::Finder control;       // busy meanwhile
    const char* method;
    const char* path;
  };
  auto& t = app.tester;
  const Case cases[] = {
      {"record payment",
       {{"amount_paid", 400}},
       [&] {
         // Both clicks fall into one frame, before the page can redraw with the button disabled. A
         // single amount field shows that they opened one dialog.
         t.tapTwice(byText("Record payment received"));
         EXPECT_EQ(t.count(byFieldLabel("Amount (MWK)")), 1);
         t.tapTwice(byText("Record"));
       },
       byText("Record payment received"),
       "PUT",
       "/accounting/invoices/42/record-payment"},
      {"promote",
       {{"document_type", "quote"}},
       [&] {
         t.tapTwice(byText("Promote to invoice"));
         t.tapTwice(byText("Promote"));
       },
       byText("Promote to invoice"),
       "POST",
       "/accounting/invoices/42/promote-to-invoice"},
      {"void",
       {},
       [&] {
         t.tap(byTooltip("More actions"));
         t.tapTwice(byText("Void invoice"));
         t.tapTwice(byText("Void"));
       },
       byTooltip("More actions"),
       "POST",
       "/accounting/invoices/42/void"},
      {"mark as sent",
       {{"status", "draft"}},
       [&] {
         t.tap(byTooltip("More actions"));
         t.tapTwice(byText("Mark as sent"));
       },
       byTooltip("More actions"),
       "POST",
       "/accounting/invoices/42/send"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openInvoice(invoice(c.fields));
    app.waitFor("Line items");
    c.press();
    // The dialog is gone by now, so the press lands on the control of the page that started the
    // action, while its request is still running.
    t.tapWhileBusy(c.control);
    app.waitForRequests(c.method, c.path);
    settle();
    // waitForRequests is satisfied by the first request. This check comes after settling, so a
    // second one sent late would be counted too.
    EXPECT_EQ(app.requestsTo(c.method, c.path), 1u);
    EXPECT_EQ(t.count(byText("Cancel")), 0);  // no second dialog left open
    app.router().pop();
    settle();
    books.invoices = json::array();
    app.server.clearRequests();
  }
}

// Status decides before data does: the void invoice has a bank account on record and still shows
// no way to pay. The draft quote also lacks a number, which must not keep the page from opening.
TEST_F(InvoiceDetailTest, WhatEachStatusShows) {
  const json bank = {{"kind", "bank"},
                     {"title", "Agro Bank"},
                     {"fields", json::array({{{"label", "Account"}, {"value", "1234"}},
                                             {{"label", "Branch"}, {"value", "Lilongwe"}}})}};
  struct Case {
    json fields;
    std::vector<std::string> shown, hidden, menu;
  } cases[] = {
      {{{"status", "void"}, {"amount_paid", 100}, {"payment_methods", json::array({bank})}},
       {"Void"},
       {"How to pay", "Record payment received", "Set collection status", "Promote to invoice", "Total"},
       {"Download PDF", "Open invoice link"}},
      {{{"status", "paid"}, {"amount_paid", 1000}, {"balance_due", 0}},
       {"Paid in full", "Set collection status"},
       {"Record payment received", "How to pay"},
       {"Download PDF", "Open invoice link"}},
      {{{"status", "draft"}, {"document_type", "quote"}, {"invoice_number", nullptr}},
       {"Quote", "Promote to invoice", "Total"},
       {"Set collection status", "Record payment received"},
       {"Download PDF", "Open invoice link", "Mark as sent", "Void quote"}},
      {{{"status", "sent"}, {"payment_methods", json::array({bank})}},
       {"How to pay", "Agro Bank - 1234 | Branch: Lilongwe", "Bank"},
       {},
       {"Download PDF", "Open invoice link", "Void invoice"}},
  };
  for (auto& c : cases) {
    openInvoice(invoice(c.fields));
    app.waitFor("Line items");
    for (const auto& t : c.shown) EXPECT_TRUE(shows(t)) << t << " in " << c.fields;
    for (const auto& t : c.hidden) EXPECT_FALSE(shows(t)) << t << " in " << c.fields;
    const std::string status = c.fields["status"];
    // Editing is offered for drafts and sent documents, not for paid or void ones.
    EXPECT_EQ(app.tester.exists(byTooltip("Edit")), status == "draft" || status == "sent") << c.fields;
    app.tester.tap(byTooltip("More actions"));
    app.settle();
    // Goes through every entry and not just the expected ones, so an entry that should be hidden
    // in this status fails as well.
    for (const char* entry : {"Download PDF", "Open invoice link", "Mark as sent", "Void quote", "Void invoice"}) {
      const bool expected = std::find(c.menu.begin(), c.menu.end(), entry) != c.menu.end();
      EXPECT_EQ(shows(entry), expected) << entry << " in " << c.fields;
    }
    // Closes the menu first, so that the pop below acts on the invoice page.
    app.tester.key("Escape");
    app.settle();
    app.router().pop();
    settle();
    books.invoices = json::array();
  }
}

TEST_F(InvoiceDetailTest, AQuoteIsVoidedAsAQuote) {
  openInvoice(invoice({{"document_type", "quote"}, {"status", "sent"}}));
  app.waitFor("Promote to invoice");
  // The same void route serves both kinds of document. The menu entry, the title and the warning
  // must speak of a quote here.
  menu("Void quote");
  EXPECT_TRUE(shows("Void quote?"));
  EXPECT_TRUE(shows("This cannot be undone. The quote will be cancelled."));
  app.tester.tap(byText("Void"));
  app.waitForRequests("POST", "/accounting/invoices/42/void");
  app.waitFor("Void");
  EXPECT_EQ(books.invoices[0]["status"], "void");
  EXPECT_FALSE(shows("Promote to invoice"));
}

TEST(InvoiceDetailText, DiscountsAndPaymentMethods) {
  // The discount type is matched without regard to case. Fixed discounts are written as money,
  // 12.5 as "12.50 MWK", and percentages with one decimal, 10 as "10.0%". A discount of zero adds
  // no text.
  EXPECT_EQ(lineDiscountText({{"discount_type", "FIXED"}, {"discount_value", 50}}), " · 50 MWK off");
  EXPECT_EQ(lineDiscountText({{"discount_type", "fixed"}, {"discount_value", 12.5}}), " · 12.50 MWK off");
  EXPECT_EQ(lineDiscountText({{"discount_percent", 10}}), " · 10.0% off");
  EXPECT_EQ(lineDiscountText({{"discount_percent", 12.5}}), " · 12.5% off");
  EXPECT_EQ(lineDiscountText({{"discount_value", 0}}), "");
  EXPECT_EQ(lineSubtitle({{"quantity", 2}, {"unit_price", 250.5}, {"tax_code", "VAT"}}), "2 × 250.5 MWK · tax VAT");

  // The blank note and the entry that is no object must be skipped, and the spaces around Lilongwe
  // removed.
  const json fields = json::array({{{"label", "Account"}, {"value", "1234"}},
                                   {{"label", "Branch"}, {"value", " Lilongwe "}},
                                   {{"label", "Note"}, {"value", "  "}},
                                   "not an object"});
  // A bank joins its title and first value with a dash, while other kinds use a bar. The first
  // value stands without its label, and later ones are written as "Branch: Lilongwe". Cash has a
  // fixed line and no tag, and a kind without a tag of its own, such as card, gets "Pay".
  struct Case {
    json method;
    std::string tag, line;
  } cases[] = {
      {{{"kind", "bank"}, {"title", "Agro Bank"}, {"fields", fields}}, "Bank", "Agro Bank - 1234 | Branch: Lilongwe"},
      {{{"kind", "mobile"}, {"title", "Agro Bank"}, {"fields", fields}},
       "Mobile",
       "Agro Bank | 1234 | Branch: Lilongwe"},
      {{{"kind", "bank"}, {"title", "Agro Bank"}}, "Bank", "Agro Bank"},
      {{{"kind", "url"}, {"fields", json::array({{{"label", "Link"}, {"value", "https://pay.example"}}})}},
       "Online",
       "https://pay.example"},
      {{{"kind", "cash"}}, "", "Cash accepted"},
      {{{"kind", "card"}, {"title", "Card"}, {"fields", json::array({{{"label", ""}, {"value", "4242"}}})}},
       "Pay",
       "Card | 4242"},
  };
  for (const auto& c : cases) {
    // The empty object added behind each method must give no row, so one row is expected. The
    // ASSERT also guards the access to rows[0] below.
    const auto rows = paymentMethodRows(json::array({c.method, json::object()}));
    ASSERT_EQ(rows.size(), 1u) << c.method;
    EXPECT_EQ(rows[0].tag, c.tag) << c.method;
    EXPECT_EQ(rows[0].line, c.line) << c.method;
  }
}

TEST_F(InvoiceDetailTest, BlankInstructionsAndNoMethodsShowNoBlock) {
  // Instructions made of spaces count as none, so no empty block appears, while recording a
  // payment is still possible.
  openInvoice(invoice({{"payment_instructions", "   "}}));
  app.waitFor("Balance due");
  EXPECT_FALSE(shows("How to pay"));
  EXPECT_TRUE(shows("Record payment received"));
}

TEST_F(InvoiceDetailTest, TheLinkOpensTheInAppPageOnlyForASafeTarget) {
  // A share token takes precedence over the stored address and opens the in-app page. It is
  // encoded as a single path segment: left as it is, "a/b?c" would split the path and start a
  // query. Without a token, the https address is launched and the javascript one is refused with a
  // message.
  struct Case {
    json fields;
    std::string location;  // the route pushed, or "" when it stays
    std::vector<std::string> launched;
    std::string message;
  } cases[] = {
      {{{"share_token", "tok-1"}, {"public_share_url", "https://pay.example/x"}}, "/invoices/tok-1", {}, ""},
      {{{"share_token", "a/b?c"}}, "/invoices/a%2Fb%3Fc", {}, ""},
      {{}, "", {}, "Invoice link is not available"},
      {{{"public_share_url", "javascript:alert(1)"}}, "", {}, "Could not open invoice link"},
      {{{"public_share_url", "https://pay.example/x"}}, "", {"https://pay.example/x"}, ""},
  };
  for (auto& c : cases) {
    // The public page from an earlier case has handed over its own address, which would otherwise
    // be counted here.
    launched.clear();
    openInvoice(invoice(c.fields));
    app.waitFor("Line items");
    menu("Open invoice link");
    if (!c.location.empty()) {
      EXPECT_EQ(app.router().location(), c.location) << c.fields;
      app.router().pop();
      settle();
    } else {
      EXPECT_EQ(app.router().location(), "/accounting/invoices/42") << c.fields;
    }
    if (!c.message.empty()) {
      EXPECT_TRUE(shows(c.message)) << c.fields;
    }
    // The public page hands its own address over; only a bare link launches here.
    if (c.location.empty()) {
      EXPECT_EQ(launched, c.launched) << c.fields;
    }
    app.router().pop();
    settle();
    books.invoices = json::array();
  }
}

// Gives each test an empty documents folder. The process id in its name keeps test processes
// running at the same time apart.
class InvoicePdfTest : public InvoiceDetailTest {
 protected:
  void SetUp() override {
    InvoiceDetailTest::SetUp();
    docs = std::filesystem::temp_directory_path() / ("qh-invoice-pdf-" + std::to_string(::getpid()));
    std::filesystem::remove_all(docs);
    std::filesystem::create_directories(docs);
    // Points the app at the folder, which has to be done before a download starts.
    g_setenv("QH_DOCUMENTS_DIR", docs.c_str(), TRUE);
  }
  void TearDown() override { std::filesystem::remove_all(docs); }
  std::filesystem::path docs;
};

TEST_F(InvoicePdfTest, SavesThePdfByNumberOrId) {
  openInvoice(invoice({{"invoice_number", nullptr}}));
  app.waitFor("Invoice");
  menu("Download PDF");
  // The number was removed from the record, so the file is named after the id: invoice-42.pdf.
  app.waitForContaining("Saved invoice-42.pdf");
  // Reads the file back from disk in binary mode, because the message alone does not prove that
  // the bytes were written.
  std::ifstream in(docs / "invoice-42.pdf", std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(body.substr(0, 4), "%PDF");
}

TEST_F(InvoicePdfTest, AnAnswerThatIsNoPdfIsRefused) {
  // One byte short of the "%PDF" signature. The answer must be refused before a file is created,
  // and so the folder stays empty.
  store.pdfBody = "%PD";
  openInvoice(invoice({}));
  app.waitFor("INV-0042");
  menu("Download PDF");
  app.waitFor(accounting::kInvalidPdfMessage);
  EXPECT_TRUE(std::filesystem::is_empty(docs));
}

TEST_F(InvoiceDetailTest, PromoteLandsOnTheNewInvoice) {
  openInvoice(invoice({{"document_type", "quote"}, {"status", "sent"}, {"invoice_number", "Q-7"}}));
  app.waitFor("Promote to invoice");
  app.tester.tap(byText("Promote to invoice"));
  app.settle();
  EXPECT_TRUE(shows("This converts the quote into a collectible invoice with a new invoice number."));
  app.tester.tap(byText("Promote"));
  settle();
  app.waitFor("INV-0001");
  // Promoting creates a new record under its own id, and the page moves from quote 42 to invoice
  // 500. The new invoice can take payments, which the quote could not.
  EXPECT_EQ(app.router().location(), "/accounting/invoices/500");
  EXPECT_TRUE(shows("Quote promoted to invoice"));
  EXPECT_TRUE(shows("Record payment received"));
}

TEST_F(InvoiceDetailTest, TheCollectionDialogSendsTheTypedLocation) {
  openInvoice(invoice({{"collection_status", "pending_pickup"}, {"collection_location", "Gate 2"}}));
  app.waitFor("Set collection status");
  app.tester.tap(byText("Set collection status"));
  app.settle();
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Pickup location")), "Gate 2");
  app.tester.enterText(byFieldLabel("Pickup location"), "  Main gate ");
  // The status decides what the place field is called and whether it is there: a pickup location,
  // a delivery address, or no field when collection does not apply.
  app.tester.select(byFieldLabel("Status"), "Pending delivery");
  app.settle();
  EXPECT_TRUE(app.tester.exists(byFieldLabel("Delivery address or area")));
  app.tester.select(byFieldLabel("Status"), "Not applicable");
  app.settle();
  EXPECT_FALSE(app.tester.exists(byFieldLabel("Delivery address or area")));
  app.tester.tap(byText("Save"));
  app.waitForRequests("PUT", "/accounting/invoices/42/collection");
  // The second GET is the reload after saving; the first one opened the page.
  app.waitForRequests("GET", "/accounting/invoices/42", 2);
  const auto sent = app.sent("PUT", "/accounting/invoices/42/collection");
  ASSERT_EQ(sent.size(), 1u);
  // "Not applicable" is sent as null. The text typed earlier is still sent, trimmed, although its
  // field was hidden when the dialog was saved.
  EXPECT_EQ(sent[0].json(), json({{"collection_status", nullptr}, {"collection_location", "Main gate"}}));
  EXPECT_EQ(app.requestsTo("GET", "/accounting/invoices/42"), 2u);
}

TEST_F(InvoiceDetailTest, FailedActionsShowTheirTextAndKeepTheRecord) {
  openInvoice(invoice({{"status", "draft"}}));
  app.waitFor("INV-0042");
  // Set once the page has loaded, so that the failure hits the action and not the load.
  app.server.failNext(1, 500);
  menu("Mark as sent");
  app.waitForRequests("POST", "/accounting/invoices/42/send");
  app.waitForContaining("500");
  EXPECT_EQ(books.invoices[0]["status"], "draft");
  EXPECT_TRUE(shows("Line items"));
  EXPECT_TRUE(shows("draft"));
  menu("Void invoice");
  // The confirmation dialog is already open, so the next request is the void itself.
  app.server.failNext(1, 500);
  app.tester.tap(byText("Void"));
  app.waitForRequests("POST", "/accounting/invoices/42/void");
  app.waitForContaining("500");
  EXPECT_TRUE(shows("Line items"));
  EXPECT_EQ(books.invoices[0]["status"], "draft");
  // A failed action does not reload the invoice: the page keeps the record it had.
  EXPECT_EQ(app.requestsTo("GET", "/accounting/invoices/42"), 1u);
}

TEST_F(InvoiceDetailTest, AFailedLoadOffersARetry) {
  store.add(invoice({}));
  // Covers a single request, the first load. The retry gets the stored invoice, which makes two
  // GETs in all.
  app.server.failNext(1, 500);
  open("/accounting/invoices/42");
  app.waitFor("Try Again");
  EXPECT_FALSE(shows("Line items"));
  app.tester.tap(byText("Try Again"));
  app.waitFor("Line items");
  EXPECT_EQ(app.requestsTo("GET", "/accounting/invoices/42"), 2u);
}

// ---- the public page ----

class PublicInvoiceTest : public InvoiceDetailTest {};

// The token must stay one segment of the address, so its slash and question mark are encoded.
// Empty and dot tokens give no address, because "." and ".." are path steps even when encoded and
// would lead to a different path.
TEST_F(PublicInvoiceTest, HandsOverTheEncodedAddressOnly) {
  EXPECT_EQ(accounting::AccountingService::publicInvoicePdfUrl("a/b?c"),
            app.server.baseUrl() + "/api/v1/public/invoices/a%2Fb%3Fc/pdf");
  for (const char* bad : {"", ".", ".."})
    EXPECT_EQ(accounting::AccountingService::publicInvoicePdfUrl(bad), std::nullopt) << bad;

  // "%2E%2E" reaches the page as "..".
  open("/invoices/%2E%2E");
  app.waitFor("Could not open the invoice PDF.");
  EXPECT_TRUE(launched.empty());
  // The token is still unusable, so trying again must not launch anything either.
  app.tester.tap(byText("Try again"));
  app.settle();
  EXPECT_TRUE(launched.empty());
}

TEST_F(PublicInvoiceTest, OpenAgainHandsTheAddressOverOnceMore) {
  // Opening the page hands the address over by itself, and the button does it a second time. That
  // is why the same address is expected twice.
  open("/invoices/tok-1");
  app.waitFor("Invoice opened in your browser.");
  EXPECT_TRUE(shows("Back"));
  app.tester.tap(byText("Open again"));
  app.waitFor("Invoice opened in your browser.");
  const std::string url = app.server.baseUrl() + "/api/v1/public/invoices/tok-1/pdf";
  EXPECT_EQ(launched, (std::vector<std::string>{url, url}));
  app.tester.tap(byText("Back"));
  settle();
  EXPECT_EQ(app.router().location(), kStartPage);
}

// Uses a bare harness without the accounting fixture, so nobody is signed in and the launcher must
// be caught here as well. The page has to stay on its own route, and there is no page below it to
// go back to.
TEST(PublicInvoiceSignedOut, OpensWithoutRedirectOrBack) {
  testsupport::AppHarness app;
  std::vector<std::string> launched;
  // Must be in place before the page opens, because the address is handed over on loading.
  engine::Messenger::ScopedHandler launcher("quorvel_hub/url_launcher",
                                            [&](engine::MethodCall call) -> engine::Task<nlohmann::json> {
                                              launched.push_back(call.args["url"].get<std::string>());
                                              co_return true;
                                            });
  app.go("/invoices/tok-9");
  app.waitFor("Invoice opened in your browser.");
  EXPECT_EQ(app.router().location(), "/invoices/tok-9");
  EXPECT_FALSE(app.tester.exists(byText("Back")));
  EXPECT_EQ(launched.size(), 1u);
}

}  // namespace
}  // namespace hub::invoicing::testing
