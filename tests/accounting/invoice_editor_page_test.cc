// The invoice and quote editor against the fake back end: what loading
// chooses, the quote for a lead, saving and its messages, the figures the
// detail then shows, the customer picker and the payment-method choices.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ui.h"
#include "features/accounting/presentation/providers/client_form_sheet_provider.h"
#include "features/invoicing/domain/payment_profile.h"
#include "platform/intl/date_format.h"
#include "tests/accounting/invoice_store.h"

namespace hub::invoicing::testing {
namespace {

using namespace accounting::testing;

using engine::byFieldLabel;
using engine::byKind;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;
using engine::PrimitiveKind;

// Drives the invoice editor through the running app: a test prepares the fake back end, opens the
// page, types and taps, then checks the screen, the requests sent and the stored invoices. Books
// and InvoiceStore answer the requests and work on the same list of invoices, so a saved document
// can be inspected in books.invoices. Data has to be in place before open(), because the page
// loads it then. The request log runs on through a test; those that loop over cases leave the page
// after each one, and clear the log where an earlier request could be mistaken for a new one.
const json kAna = {{"id", 7}, {"name", "Ana Banda"}, {"email", "ana@farm.mw"}, {"contact_type", "customer"}};
// Has a phone number but no email, the reverse of the record above. The picker search and the
// tests of the e-mail box depend on that difference.
const json kBongani = {{"id", 8}, {"name", "Bongani Phiri"}, {"phone", "0999 123"}, {"contact_type", "customer"}};
// One bank and one mobile account plus cash. Methods are keyed by kind and position, so "bank:0"
// is NBM here and "mobile:7" matches nothing.
const json kProfile = {{"accept_cash", true},
                       {"banks", {{{"bank_name", "NBM"}, {"account_name", "Ana Farm"}, {"account_number", "1001"}}}},
                       {"mobile_money", {{{"provider", "Airtel Money"}, {"account_name", "Ana"}, {"phone", "0888"}}}}};

// A complete draft whose total fits its line, 10 x 100 = 1000. The caller passes just the keys
// that differ.
json storedInvoice(json fields) {
  json record = {{"id", 42},
                 {"invoice_number", "INV-0042"},
                 {"document_type", "invoice"},
                 {"status", "draft"},
                 {"contact_id", 7},
                 {"issue_date", "2027-01-10"},
                 {"due_date", "2027-01-15"},
                 {"lines", json::array({{{"description", "Eggs, tray"}, {"quantity", 10}, {"unit_price", 100}}})},
                 {"total", 1000}};
  // Top-level keys are replaced whole: passing "lines" drops the default line instead of merging
  // with it.
  for (const auto& [key, value] : fields.items()) record[key] = value;
  return record;
}

class InvoiceEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Today, not the tester's clock: the date pickers count from it.
    app.useRealClock();
    books.serve(app.server);
    // A pointer, so tax codes a test assigns to the books later are the ones the store sees too.
    store.taxCodes = &books.taxCodes;
    store.serve(app.server);
    store.contacts = json::array({kAna, kBongani});
    app.go(kStartPage);
    // Opening the start page sends requests of its own; without this they would still be in the
    // log when a test counts.
    app.server.clearRequests();
  }

  // The stand-in quick client form: what it answers, how often it opened.
  std::optional<booking::ClientFormResult> formAnswer;
  // Counted on opening, before any answer, so a dismissed form is included.
  int formsOpened = 0;
  // The override reads formAnswer when the form is opened, not when the app is built, so a test
  // can change the answer between two openings.
  testsupport::AppHarness app{
      "farmer",
      {.overrides = {accounting::clientFormSheetProvider.overrideWithValue(accounting::ShowClientFormSheet(
           [this](engine::BuildContext&) -> engine::Task<std::optional<booking::ClientFormResult>> {
             ++formsOpened;
             co_return formAnswer;
           }))}}};
  Books books;
  // Works on the invoices held by the books and therefore has to be declared after them.
  InvoiceStore store{books.invoices};

  // Pushes the page on top of the current one and doesn't wait for the push to return a result;
  // settle() then waits for the loading to end.
  void open(const std::string& location) {
    engine::detach(app.router().pushAny(location));
    settle();
  }
  // Waits for navigation to finish and for progress indicators to go, at most ten seconds, and
  // then for the remaining frames. Looking earlier could find the loading state instead of the
  // form.
  void settle() {
    app.tester.pumpUntil(
        [&] { return !app.router().isNavigating() && !app.tester.exists(byKind(PrimitiveKind::Progress)); },
        std::chrono::seconds(10));
    app.settle();
  }
  void tap(const std::string& text) {
    app.tester.tap(byText(text).first());
    settle();
  }
  // The index tells equal labels apart and counts from 0: "Qty" with index 1 is the quantity of
  // the second line.
  void type(const std::string& label, const std::string& text, int index = 0) {
    app.tester.enterText(byFieldLabel(label).at(index), text);
    app.settle();
  }
  // Presses a save button and waits until that save has ended.
  void save(const std::string& button) {
    app.tester.tap(byText(button).first());
    // A save ends in one of two ways: the page is left and its button is gone, or the save was
    // refused or failed and the button is enabled again. Waiting for just one of them would hang
    // on the other.
    app.waitUntil([&] {
      const auto bar = byText("Save draft");
      return !app.tester.exists(bar) || app.tester.isEnabled(bar);
    });
    settle();
  }
  bool shows(const std::string& text) { return app.tester.exists(byText(text)); }
  // Gives the newest matching request, or null JSON if there was none, since back() on an empty
  // list is undefined.
  json lastBody(const std::string& method, const std::string& path) {
    const auto sent = app.sent(method, path);
    return sent.empty() ? json() : sent.back().json();
  }
  // The customer card opens the picker.
  void openPicker() {
    app.tester.tap(engine::byIcon("chevron_right").first());
    settle();
  }
  void chooseCustomer(const std::string& name) {
    openPicker();
    tap(name);
  }
  void addLine() {
    app.tester.tap(byText("Add line"));
    app.settle();
  }
};

// ---- loading ----

TEST_F(InvoiceEditorTest, OneFarmIsChosenOnLoadTwoAreNot) {
  struct Case {
    json farms;
    json farmId;
  };
  // A single farm is the obvious choice and is sent as 3. With two the editor picks neither, and
  // farm_id is expected to be missing.
  for (const Case& c :
       {Case{json::array({{{"id", 3}, {"name", "Main farm"}}}), 3},
        Case{json::array({{{"id", 3}, {"name", "Main farm"}}, {{"id", 4}, {"name", "Hill farm"}}}), json()}}) {
    store.farms = c.farms;
    open("/accounting/invoices/new");
    type("Description *", "Eggs");
    save("Save draft");
    const json body = lastBody("POST", "/accounting/invoices");
    // value() turns a missing key into null, which is how the case without a chosen farm is
    // written.
    EXPECT_EQ(body.value("farm_id", json()), c.farmId) << c.farms.dump();
    app.go(kStartPage);
    // Without clearing, a second save that sent nothing would be judged by the first case's body.
    app.server.clearRequests();
  }
}

// The body goes with its keys in the invoice's own order.
TEST_F(InvoiceEditorTest, TheBodyKeepsTheInvoicesKeyOrder) {
  // With one farm chosen on load, the farm keys are part of the body and their position is checked
  // as well.
  store.farms = json::array({{{"id", 3}, {"name", "Main farm"}}});
  open("/accounting/invoices/new");
  type("Description *", "Eggs");
  save("Save draft");
  const auto sent = app.sent("POST", "/accounting/invoices");
  ASSERT_EQ(sent.size(), 1u);
  // Parsed as ordered_json because the plain json type sorts its keys and would hide the order
  // sent.
  const auto ordered = nlohmann::ordered_json::parse(sent[0].body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : ordered.items()) keys.push_back(key);
  const std::vector<std::string> order = {"contact_id",
                                          "farm_id",
                                          "show_farm_logo",
                                          "show_farm_name",
                                          "template_id",
                                          "issue_date",
                                          "due_date",
                                          "lines",
                                          "notes",
                                          "reference",
                                          "payment_instructions",
                                          "payment_method_keys",
                                          "discount_type",
                                          "discount_value",
                                          "discount_percent",
                                          "collection_status",
                                          "collection_location",
                                          "mark_sent",
                                          "send_email_to_client"};
  // Keys may be absent, so the full order is first reduced to those sent. A key the list doesn't
  // know, or one out of place, still makes the comparison fail.
  std::vector<std::string> expected;
  for (const auto& key : order)
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) expected.push_back(key);
  EXPECT_EQ(keys, expected);
  // Keeps a nearly empty body from passing, since the comparison above would accept a correct
  // order of very few keys.
  EXPECT_GE(keys.size(), 12u);
}

// The two flags belong to a farm. With none selected their boxes disappear and their keys stay out
// of the request, and choosing a farm again starts with both on.
TEST_F(InvoiceEditorTest, NoFarmSelectedTurnsBothFlagsOnAndSendsNoFarmKeys) {
  store.farms = json::array({{{"id", 3}, {"name", "Main farm"}}});
  open("/accounting/invoices/new");
  app.tester.tap(byText("Show farm name"));
  app.settle();
  EXPECT_EQ(app.tester.isChecked(byText("Show farm name")), false);

  // The logo cannot go as well: one of the two stays on.
  app.tester.tap(byText("Show farm logo"));
  app.settle();
  EXPECT_TRUE(shows("Show farm logo or farm name — at least one is required"));
  EXPECT_EQ(app.tester.isChecked(byText("Show farm logo")), true);

  app.tester.select(byFieldLabel("Invoice for farm"), "No farm selected");
  app.settle();
  EXPECT_FALSE(shows("Show farm name"));
  type("Description *", "Eggs");
  save("Save draft");
  const json body = lastBody("POST", "/accounting/invoices");
  for (const char* key : {"farm_id", "show_farm_logo", "show_farm_name"}) EXPECT_FALSE(body.contains(key)) << key;

  // Second visit: the name is switched off first, so finding it on at the end shows that passing
  // through "No farm selected" reset it.
  open("/accounting/invoices/new");
  app.tester.tap(byText("Show farm name"));
  app.tester.select(byFieldLabel("Invoice for farm"), "No farm selected");
  app.tester.select(byFieldLabel("Invoice for farm"), "Main farm");
  app.settle();
  EXPECT_EQ(app.tester.isChecked(byText("Show farm name")), true);
  EXPECT_EQ(app.tester.isChecked(byText("Show farm logo")), true);
}

// Status "paid" disables the fields and removes the actions that would change the invoice, while
// the preview still works.
TEST_F(InvoiceEditorTest, APaidInvoiceIsReadOnlyAndPreviewOpensItsDetail) {
  store.add(storedInvoice({{"status", "paid"}}));
  open("/accounting/invoices/42/edit");
  EXPECT_TRUE(shows("INV-0042"));
  for (const char* hidden : {"Save draft", "Mark as sent", "Add line", "Email invoice to client", "Manage details"})
    EXPECT_FALSE(shows(hidden)) << hidden;
  EXPECT_FALSE(app.tester.isEnabled(byFieldLabel("Description *")));
  EXPECT_FALSE(app.tester.isEnabled(byFieldLabel("Qty")));
  EXPECT_FALSE(app.tester.isEnabled(byFieldLabel("Invoice for farm")));

  app.tester.tap(byTooltip("Preview"));
  settle();
  EXPECT_EQ(app.router().location(), "/accounting/invoices/42");
}

// A failed customer or invoice load leaves nothing to save: saving would
// replace the stored document with initial values.
TEST_F(InvoiceEditorTest, AFailedLoadShowsTryAgainAndNoActionBar) {
  struct Case {
    const char* location;
    const char* failing;
  };
  store.add(storedInvoice({}));
  for (const Case& c : {Case{"/accounting/invoices/42/edit", "/api/v1/accounting/invoices/42"},
                        Case{"/accounting/invoices/new", "/api/v1/accounting/contacts"}}) {
    // Replaces the answer of one endpoint with an error; the other requests of the page still
    // succeed.
    app.server.onJson("GET", c.failing, {{"detail", "Books are closed"}}, 500);
    open(c.location);
    EXPECT_TRUE(shows("Try Again")) << c.location;
    EXPECT_FALSE(shows("Save draft")) << c.location;
    EXPECT_FALSE(shows("Mark as sent")) << c.location;
    // Registers the working answers again, so the retry on the same page can load and bring the
    // action bar back.
    store.serve(app.server);
    tap("Try Again");
    EXPECT_TRUE(shows("Save draft")) << c.location;
    app.go(kStartPage);
  }
  // Neither the failure nor the retry may write: no update is sent and the stored line still has
  // its own description.
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/invoices/42"), 0u);
  EXPECT_EQ(books.invoices.size(), 1u);
  EXPECT_EQ(books.invoices[0]["lines"][0]["description"], "Eggs, tray");
}

// A stored value no drop-down lists (a farm, template or tax code since
// removed) shows no choice and is sent back unchanged.
TEST_F(InvoiceEditorTest, StoredValuesNoDropDownListsAreSentUnchanged) {
  // The list knows VAT only, while the stored line below carries OLD.
  books.taxCodes = json::array({{{"code", "VAT"}, {"rate_percent", 16.5}}});
  store.farms = json::array({{{"id", 3}, {"name", "Main farm"}}});
  store.add(storedInvoice(
      {{"farm_id", 99},
       {"template_id", "retired_layout"},
       {"lines",
        json::array({{{"description", "Eggs"}, {"quantity", 1}, {"unit_price", 100}, {"tax_code", "OLD"}}})}}));
  open("/accounting/invoices/42/edit");
  // Choosing the only farm on load is for invoices without one. Here farm 99 is stored, and
  // picking farm 3 would change the document on the next save.
  EXPECT_FALSE(shows("Main farm"));
  save("Save draft");
  const json body = lastBody("PUT", "/accounting/invoices/42");
  EXPECT_EQ(body["farm_id"], 99);
  EXPECT_EQ(body["template_id"], "retired_layout");
  EXPECT_EQ(body["lines"][0]["tax_code"], "OLD");
}

// ---- the quote for a lead ----

TEST_F(InvoiceEditorTest, AQuoteForALeadStartsFromTheLeadAndSendsOnlyItsKeys) {
  // The lead fills the draft: its interest becomes the first description, its estimated value the
  // unit price for quantity 1, and its notes the footer notes.
  store.leads = json::array({{{"id", 5},
                              {"name", "Chikondi Poultry"},
                              {"products_interest", "Layers"},
                              {"estimated_value_mwk", 150000},
                              {"notes", "Wants 200 birds"}}});
  store.farms = json::array({{{"id", 3}, {"name", "Main farm"}}});
  open("/accounting/invoices/new?lead_id=5");
  EXPECT_TRUE(shows("New quote"));
  EXPECT_TRUE(shows("Creating quote for lead"));
  EXPECT_TRUE(shows("Chikondi Poultry"));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Description *")), "Layers");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Qty")), "1");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Unit price")), "150000");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Internal / footer notes")), "Wants 200 birds");
  EXPECT_TRUE(shows("Save & share quote"));
  // What the request does not carry is not offered.
  for (const char* hidden : {"Select customer", "Issue date", "PO / reference number", "Invoice discount (%)",
                             "Payment instructions", "Collection status", "Invoice template"})
    EXPECT_FALSE(shows(hidden) || app.tester.exists(byFieldLabel(hidden))) << hidden;

  save("Save & share quote");
  // A quote for a lead is created at the lead's own address; the ordinary create must stay unused,
  // as checked below.
  ASSERT_EQ(app.requestsTo("POST", "/accounting/invoices/from-lead/5"), 1u);
  const json body = lastBody("POST", "/accounting/invoices/from-lead/5");
  std::vector<std::string> keys;
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  // The plain json type sorts its keys, so this checks which keys are sent and says nothing about
  // their order.
  EXPECT_EQ(keys, (std::vector<std::string>{"farm_id", "lines", "notes"}));
  EXPECT_EQ(body["lines"][0]["description"], "Layers");
  EXPECT_EQ(body["notes"], "Wants 200 birds");
  EXPECT_EQ(body["farm_id"], 3);
  EXPECT_EQ(app.requestsTo("POST", "/accounting/invoices"), 0u);
  // Sharing takes two requests: the create, which returns invoice 500, and then a send for that
  // id.
  EXPECT_EQ(app.requestsTo("POST", "/accounting/invoices/500/send"), 1u);
  EXPECT_EQ(app.router().location(), "/accounting/invoices/500");
  EXPECT_EQ(books.invoices[0]["document_type"], "quote");
}

// No lead is set up in the store, so loading it fails. Unlike a failed customer or invoice load
// this doesn't block the page: the lead is named by its id, the line stays blank and the quote can
// still be saved.
TEST_F(InvoiceEditorTest, AFailedLeadLoadNamesTheLeadByItsId) {
  open("/accounting/invoices/new?lead_id=5");
  EXPECT_TRUE(shows("Lead #5"));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Description *")), "");
  EXPECT_TRUE(shows("Save & share quote"));
}

// ---- saving ----

TEST_F(InvoiceEditorTest, WhatCannotBeSavedIsRefusedBeforeAnyRequest) {
  struct Case {
    const char* name;
    // Runs after the page is open, since it types into the form.
    std::function<void()> fill;
    const char* button;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"untouched draft", [] {}, "Save draft", "Add at least one line item"},
      {"second line without description",
       [this] {
         type("Description *", "Eggs");
         addLine();
         // The quantity gives the second line content. Without a description it can't be sent,
         // though a draft would name it by its position.
         type("Qty", "2", 1);
       },
       "Mark as sent", "Each line item needs a description before sending"},
      {"only a second line without description",
       [this] {
         addLine();
         type("Qty", "2", 1);
       },
       "Mark as sent", "Add at least one line item"},
      {"a quantity that is not a number",
       [this] {
         type("Description *", "Eggs");
         addLine();
         type("Description *", "Feed", 1);
         type("Qty", "two", 1);
       },
       "Save draft", "Line 2: quantity is not a number"},
      {"a unit price that is not a number",
       [this] {
         type("Description *", "Eggs");
         // A comma is not a decimal separator here, so the price is refused instead of being read
         // as 1 or 15.
         type("Unit price", "1,5");
       },
       "Save draft", "Line 1: unit price is not a number"},
  };
  for (const auto& c : cases) {
    open("/accounting/invoices/new");
    c.fill();
    save(c.button);
    EXPECT_TRUE(shows(c.message)) << c.name;
    EXPECT_EQ(app.requestsTo("POST", "/accounting/invoices"), 0u) << c.name;
    app.go(kStartPage);
  }
}

TEST_F(InvoiceEditorTest, ANewInvoiceMarkedSentIsCreatedSentOnceAndOpensItsDetail) {
  // The create leaves the invoice unsent, so the page has to follow it with a send request of its
  // own.
  store.markSentOnCreate = false;
  open("/accounting/invoices/new");
  type("Description *", "Eggs");
  type("Unit price", "100");
  save("Mark as sent");
  EXPECT_EQ(app.requestsTo("POST", "/accounting/invoices"), 1u);
  EXPECT_EQ(app.requestsTo("POST", "/accounting/invoices/500/send"), 1u);
  // No customer was chosen and the e-mail box is off, so the invoice is marked sent without asking
  // for mail.
  EXPECT_EQ(lastBody("POST", "/accounting/invoices/500/send")["send_email_to_client"], false);
  EXPECT_EQ(app.router().location(), "/accounting/invoices/500");
  EXPECT_TRUE(shows("Invoice sent"));
  EXPECT_EQ(books.invoices[0]["status"], "sent");
}

// Once the create has succeeded the page edits that invoice: a retry after a
// failed send updates and sends it, and no second invoice is made.
TEST_F(InvoiceEditorTest, ASendThatFailsAfterTheCreateMakesNoSecondInvoiceOnRetry) {
  store.markSentOnCreate = false;
  // Only the first send fails; the retry below gets through.
  store.failingSends = 1;
  open("/accounting/invoices/new");
  type("Description *", "Eggs");
  type("Unit price", "100");
  save("Mark as sent");
  EXPECT_TRUE(shows("Mail server unavailable"));
  // The address still says "new" although invoice 500 exists, so the page itself must remember the
  // id for the next save.
  EXPECT_EQ(app.router().location(), "/accounting/invoices/new");
  ASSERT_EQ(books.invoices.size(), 1u);

  // A changed price shows that the retry stores the edits too: quantity 1 at 120 gives the total
  // of 120 expected below.
  type("Unit price", "120");
  save("Mark as sent");
  EXPECT_EQ(app.requestsTo("POST", "/accounting/invoices"), 1u);
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/invoices/500"), 1u);
  // The failed send and the successful one, against a single create.
  EXPECT_EQ(app.requestsTo("POST", "/accounting/invoices/500/send"), 2u);
  EXPECT_EQ(books.invoices.size(), 1u);
  EXPECT_EQ(books.invoices[0]["status"], "sent");
  EXPECT_EQ(books.invoices[0]["total"], 120);
  EXPECT_EQ(app.router().location(), "/accounting/invoices/500");
}

// An edited invoice that is already "sent" still gets the e-mail asked for.
TEST_F(InvoiceEditorTest, AnEditedSentInvoiceIsEmailedOnlyWhenAsked) {
  struct Case {
    bool email;
    std::size_t sends;
    const char* message;
  };
  for (const Case& c : {Case{false, 0, "Invoice sent"}, Case{true, 1, "Invoice sent and emailed to ana@farm.mw"}}) {
    // Each case starts from one stored invoice 42; the record saved by the case before must not
    // remain beside it.
    books.invoices = json::array();
    store.add(storedInvoice({{"status", "sent"}}));
    app.server.clearRequests();
    open("/accounting/invoices/42/edit");
    if (c.email) {
      app.tester.tap(byText("Email invoice to client"));
      app.settle();
    }
    // The button's label follows the e-mail box, so each case has to press a different text.
    save(c.email ? "Save & send" : "Mark as sent");
    // The update doesn't ask for the e-mail even with the box ticked. The send request does that,
    // so the two together ask for it once.
    EXPECT_EQ(lastBody("PUT", "/accounting/invoices/42")["send_email_to_client"], false);
    EXPECT_EQ(app.requestsTo("POST", "/accounting/invoices/42/send"), c.sends);
    if (c.email) {
      EXPECT_EQ(lastBody("POST", "/accounting/invoices/42/send")["send_email_to_client"], true);
    }
    EXPECT_TRUE(shows(c.message)) << c.message;
    EXPECT_EQ(app.router().location(), "/accounting/invoices/42");
    app.go(kStartPage);
  }
}

// The message depends on three things: whether the invoice is saved or sent, whether the e-mail
// was asked for, and whether it was delivered. A failed delivery is reported but doesn't turn the
// save itself into a failure.
TEST_F(InvoiceEditorTest, EachSaveMessageFollowsTheAnswer) {
  struct Case {
    const char* button;
    const char* customer;
    // Off for Bongani, who has no address: the box is disabled for such a customer.
    bool emailBox;
    bool emailFails;
    const char* message;
  };
  for (const Case& c : {
           Case{"Save draft", "Ana Banda", true, false, "Invoice saved and emailed to ana@farm.mw"},
           Case{"Save draft", "Ana Banda", true, true, "Invoice saved (email could not be delivered)"},
           Case{"Save draft", "Bongani Phiri", false, false, "Invoice saved"},
           Case{"Save & send", "Ana Banda", true, false, "Invoice sent and emailed to ana@farm.mw"},
           Case{"Save & send", "Ana Banda", true, true,
                "Invoice sent (email could not be delivered — check SMTP settings)"},
           Case{"Mark as sent", "Ana Banda", false, false, "Invoice sent"},
       }) {
    store.emailFails = c.emailFails;
    open("/accounting/invoices/new");
    chooseCustomer(c.customer);
    if (c.emailBox) {
      app.tester.tap(byText("Email invoice to client"));
      app.settle();
    }
    type("Description *", "Eggs");
    type("Unit price", "100");
    save(c.button);
    EXPECT_TRUE(shows(c.message)) << c.message;
    app.go(kStartPage);
  }
}

// ---- figures and dates ----

TEST_F(InvoiceEditorTest, TheTotalShownIsTheTotalTheDetailShows) {
  // The amount lands on half a cent: 2 x 1500.50 = 3001.00, and 16.5 % of it is 495.165, shown as
  // 495.17, which makes 3496.17. Editor and detail page must round it alike.
  books.taxCodes = json::array({{{"code", "VAT"}, {"rate_percent", 16.5}}});
  open("/accounting/invoices/new");
  type("Description *", "Eggs");
  type("Qty", "2");
  type("Unit price", "1500.50");
  app.tester.select(byFieldLabel("Tax code"), "VAT (16.5%)");
  app.settle();
  EXPECT_TRUE(shows("3496.17 MWK"));
  EXPECT_TRUE(shows("Total due"));
  save("Save draft");
  EXPECT_EQ(app.router().location(), "/accounting/invoices/500");
  EXPECT_TRUE(shows("3496.17 MWK"));
}

// 1000.10 less 3 % (30.003) plus 16.5 % (165.0165): the rows are rounded to
// cents before the total, which is their sum.
TEST_F(InvoiceEditorTest, TheTotalsCardRowsAddUpToTheTotalDue) {
  books.taxCodes = json::array({{{"code", "VAT"}, {"rate_percent", 16.5}}});
  open("/accounting/invoices/new");
  type("Description *", "Eggs");
  type("Unit price", "1000.10");
  app.tester.select(byFieldLabel("Tax code"), "VAT (16.5%)");
  type("Invoice discount (%)", "3");
  app.settle();
  for (const char* row : {"1000.10 MWK", "-30.00 MWK", "165.02 MWK", "1135.12 MWK"}) EXPECT_TRUE(shows(row)) << row;
  // The sum of the unrounded amounts, 1000.10 - 30.003 + 165.0165 = 1135.1135, would be shown as
  // this figure and would not match the rows above it.
  EXPECT_FALSE(shows("1135.11 MWK"));
}

// The stored invoice is issued on 10 January and due on the 15th. Issuing it on the 20th would put
// the due date before the issue date, so the due date follows.
TEST_F(InvoiceEditorTest, MovingTheIssueDatePastTheDueDateMovesTheDueDate) {
  store.add(storedInvoice({}));
  open("/accounting/invoices/42/edit");
  tap("Issue date");
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker).last(), {2027, 1, 20});
  tap("OK");
  const std::string day = platform::formatDate(platform::DateTime::local(2027, 1, 20), "yMMMd");
  // Twice, because the issue date and the due date now show the same day.
  EXPECT_EQ(app.tester.count(byText(day)), 2);

  tap("Due date");
  const auto& picker = app.tester.primitive(byKind(PrimitiveKind::DatePicker).last()).props<engine::DatePickerProps>();
  // The picker for the due date starts at the issue date, so an earlier day can't be chosen there
  // either.
  EXPECT_EQ(picker.first, (engine::CalendarDate{2027, 1, 20}));
  EXPECT_EQ(picker.selected, (engine::CalendarDate{2027, 1, 20}));
  tap("Cancel");
  save("Save draft");
  EXPECT_EQ(lastBody("PUT", "/accounting/invoices/42")["due_date"], "2027-01-20");
  EXPECT_EQ(lastBody("PUT", "/accounting/invoices/42")["issue_date"], "2027-01-20");
}

// ---- the customer picker ----

TEST_F(InvoiceEditorTest, ThePickerSearchesNameEmailAndPhone) {
  open("/accounting/invoices/new");
  openPicker();
  const auto search = byFieldLabel("Search by name, email, or phone…");
  struct Case {
    const char* text;
    bool ana, bongani;
  };
  // The search ignores letter case and looks inside the fields: "farm.MW" is found in Ana's email
  // and "0999" in Bongani's phone number. An empty search lists both.
  for (const Case& c :
       {Case{"ANA", true, false}, Case{"farm.MW", true, false}, Case{"0999", false, true}, Case{"", true, true}}) {
    app.tester.enterText(search, c.text);
    app.settle();
    EXPECT_EQ(shows("Ana Banda"), c.ana) << c.text;
    EXPECT_EQ(shows("Bongani Phiri"), c.bongani) << c.text;
  }
  app.tester.enterText(search, "zz");
  app.settle();
  EXPECT_TRUE(shows("No customers match"));
  app.tester.tap(byTooltip("Clear search"));
  app.settle();
  EXPECT_TRUE(shows("Bongani Phiri"));

  // Dismissed, nothing changes.
  app.tester.back();
  settle();
  // Going back leaves the draft without a customer, as it was before the picker opened.
  EXPECT_TRUE(shows("Select customer"));
  EXPECT_TRUE(shows("Bill to"));
}

TEST_F(InvoiceEditorTest, ACustomerWithoutEmailTurnsTheEmailBoxOffAndDisablesIt) {
  open("/accounting/invoices/new");
  // No customer yet means no address, so the box starts disabled.
  EXPECT_FALSE(app.tester.isEnabled(byText("Email invoice to client")));
  chooseCustomer("Ana Banda");
  app.tester.tap(byText("Email invoice to client"));
  app.settle();
  EXPECT_TRUE(shows("Send to ana@farm.mw when you save"));
  EXPECT_TRUE(shows("Save & send"));

  // Changing to a customer without an address has to untick the box as well as disable it.
  // Otherwise a hidden choice would go on asking for an e-mail, and the button would still read
  // "Save & send".
  chooseCustomer("Bongani Phiri");
  EXPECT_TRUE(shows("No email on file"));
  EXPECT_EQ(app.tester.isChecked(byText("Email invoice to client")), false);
  EXPECT_FALSE(app.tester.isEnabled(byText("Email invoice to client")));
  EXPECT_TRUE(shows("Select a customer with an email address"));
  EXPECT_TRUE(shows("Mark as sent"));
}

TEST_F(InvoiceEditorTest, AClientAddedFromThePickerIsTheCustomer) {
  struct Case {
    const char* name;
    std::optional<booking::ClientFormResult> answer;
    json fetched;  // the customers fetched again, when the answer has no contact
    const char* shown;
    json contactId;
  };
  // An answer with a contact id is used as it is. One without is matched through farmer_client_id
  // among the customers: client 4 leads to contact 78, and the contact's name is shown, not the
  // one from the form. A dismissed form leaves the invoice without a customer.
  const std::vector<Case> cases = {
      {"with an accounting contact",
       booking::ClientFormResult{.id = 3, .accountingContactId = 77, .name = "Agro Mart", .email = "buy@agro.mw"},
       json(), "Agro Mart", 77},
      {"found again by its client id",
       booking::ClientFormResult{.id = 4, .name = "Kondwani"},
       {{"id", 78}, {"name", "Kondwani Farm"}, {"farmer_client_id", 4}},
       "Kondwani Farm",
       78},
      {"dismissed", std::nullopt, json(), "Select customer", json()},
  };
  for (const auto& c : cases) {
    // Starts from the two known customers again, so contact 78 doesn't stay for the next case.
    store.contacts = json::array({kAna, kBongani});
    if (!c.fetched.is_null()) store.contacts.push_back(c.fetched);
    formAnswer = c.answer;
    open("/accounting/invoices/new");
    openPicker();
    tap("Add client");
    EXPECT_TRUE(shows(c.shown)) << c.name;
    type("Description *", "Eggs");
    save("Save draft");
    EXPECT_EQ(lastBody("POST", "/accounting/invoices")["contact_id"], c.contactId) << c.name;
    app.go(kStartPage);
  }
  // Once for each case, the dismissed one included.
  EXPECT_EQ(formsOpened, 3);
}

// Before this the invoice takes only cash, as no profile is stored. The profile returned by the
// details page replaces that choice and the payment text is generated anew.
TEST_F(InvoiceEditorTest, ASavedProfileFromManageDetailsTicksAllItsMethods) {
  open("/accounting/invoices/new");
  tap("Manage details");
  EXPECT_EQ(app.router().location(), "/accounting/payment-details");
  // Takes the place of saving on the details page: the popped profile is the result the editor
  // receives.
  app.router().pop(PaymentProfile::fromJson(kProfile));
  settle();
  for (const char* method : {"Cash", "NBM", "Airtel Money"})
    EXPECT_EQ(app.tester.isChecked(byText(method)), true) << method;
  EXPECT_THAT(app.tester.fieldText(byFieldLabel("Payment instructions")), ::testing::HasSubstr("Airtel Money"));
}

// ---- payment methods ----

TEST_F(InvoiceEditorTest, ANewInvoiceWithoutAStoredProfileTakesCash) {
  // With no profile stored, cash is ticked and its text filled in, and both are sent although the
  // user touched neither.
  open("/accounting/invoices/new");
  EXPECT_EQ(app.tester.isChecked(byText("Cash")), true);
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Payment instructions")), "Cash accepted.");
  type("Description *", "Eggs");
  save("Save draft");
  const json body = lastBody("POST", "/accounting/invoices");
  EXPECT_EQ(body["payment_method_keys"], json::array({"cash"}));
  EXPECT_EQ(body["payment_instructions"], "Cash accepted.");
}

TEST_F(InvoiceEditorTest, SavedMethodsTheProfileLostAreDropped) {
  books.settings = {{"payment_profile", kProfile}};
  struct Case {
    json saved;
    // Braces around a single string make an array of one here, so {"bank:0"} is a list and not a
    // plain text.
    json sent;  // payment_method_keys, null: none
    std::vector<const char*> ticked;
  };
  // The profile has one bank and one mobile account, so "mobile:7" no longer names a method. When
  // it was the only one saved, nothing is ticked and the key is left out; the editor doesn't fall
  // back to cash.
  for (const Case& c : {Case{{"bank:0", "mobile:7"}, {"bank:0"}, {"NBM"}}, Case{{"mobile:7"}, json(), {}}}) {
    books.invoices = json::array();
    store.add(storedInvoice({{"payment_method_keys", c.saved}, {"payment_instructions", "Pay at the gate"}}));
    app.server.clearRequests();
    open("/accounting/invoices/42/edit");
    for (const char* method : {"Cash", "NBM", "Airtel Money"}) {
      // Compared as std::string, since two const char pointers would be compared by address.
      const bool ticked = std::find_if(c.ticked.begin(), c.ticked.end(),
                                       [&](const char* t) { return std::string(t) == method; }) != c.ticked.end();
      EXPECT_EQ(app.tester.isChecked(byText(method)), ticked) << method << " of " << c.saved.dump();
    }
    save("Save draft");
    const json body = lastBody("PUT", "/accounting/invoices/42");
    EXPECT_EQ(body.value("payment_method_keys", json()), c.sent) << c.saved.dump();
    // Dropping a method on load must not regenerate the text: the stored wording goes back
    // unchanged.
    EXPECT_EQ(body["payment_instructions"], "Pay at the gate");
    app.go(kStartPage);
  }
}

// A new invoice starts with the profile's three methods ticked. Each one unticked regenerates the
// text, except the last, which would leave nothing to describe.
TEST_F(InvoiceEditorTest, UntickingEveryMethodSendsTheTextAsTyped) {
  books.settings = {{"payment_profile", kProfile}};
  open("/accounting/invoices/new");
  for (const char* method : {"Cash", "NBM"}) {
    app.tester.tap(byText(method));
    app.settle();
  }
  const std::string left = app.tester.fieldText(byFieldLabel("Payment instructions"));
  EXPECT_THAT(left, ::testing::HasSubstr("Airtel Money"));
  // The last one unticked, the text stays as it was.
  app.tester.tap(byText("Airtel Money"));
  app.settle();
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Payment instructions")), left);
  // Clearing the text by hand is respected: with no method ticked nothing fills it again, and null
  // is sent.
  type("Payment instructions", "");
  type("Description *", "Eggs");
  save("Save draft");
  const json body = lastBody("POST", "/accounting/invoices");
  EXPECT_TRUE(body["payment_instructions"].is_null());
  EXPECT_FALSE(body.contains("payment_method_keys"));
}

TEST_F(InvoiceEditorTest, ARegenerationThatReplacesTypedTextCanBeUndone) {
  books.settings = {{"payment_profile", kProfile}};
  open("/accounting/invoices/new");
  // Unticks NBM, so that the tap after the typing ticks it again and brings its name back into the
  // text.
  app.tester.tap(byText("NBM"));
  app.settle();
  EXPECT_FALSE(shows("Payment instructions replaced"));  // generated text replaced by generated text
  type("Payment instructions", "Pay at the farm gate");
  app.tester.tap(byText("NBM"));
  app.settle();
  EXPECT_THAT(app.tester.fieldText(byFieldLabel("Payment instructions")), ::testing::HasSubstr("NBM"));
  // Offered because the replaced text was typed by the user; losing it without a way back would
  // discard their work.
  ASSERT_TRUE(shows("Payment instructions replaced"));
  tap("Undo");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Payment instructions")), "Pay at the farm gate");
}

// Without the quick client form the picker offers no "Add client".
class InvoiceEditorWithTheAppsClientFormTest : public AccountingPageTest {};

// Runs without the fixture's override, so "Add client" opens the form the app itself provides. The
// other picker tests can't show this, because they replace that form.
TEST_F(InvoiceEditorWithTheAppsClientFormTest, ThePickerOpensTheQuickClientSheet) {
  InvoiceStore store{books.invoices};
  store.serve(app.server);
  // Set after serve() and still in time, because the customers are first needed when the editor
  // opens.
  store.contacts = json::array({kAna});
  open("/accounting/invoices/new");
  app.tester.tap(byText("Select customer"));
  settle();
  EXPECT_TRUE(app.tester.exists(byText("Ana Banda")));
  app.tester.tap(byText("Add client"));
  app.waitFor("Save client");
  EXPECT_TRUE(app.tester.exists(byText("Saved to your client list and available when creating invoices.")));
}

}  // namespace
}  // namespace hub::invoicing::testing
