// The customers and vendors, the customer statement and the receivables
// aging against the fake back end.

#include <gtest/gtest.h>

#include "features/accounting/presentation/pages/accounting_contacts_page.h"
#include "features/accounting/presentation/providers/client_form_sheet_provider.h"
#include "tests/accounting/invoice_store.h"

namespace hub::accounting::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;
using engine::byTooltip;

// The subtitle takes the email first and the phone only when there is no email. The vendor's body
// has its texts trimmed and leaves out an empty one, here the email.
TEST(AccountingContactTexts, SubtitleVendorBodyAndBuckets) {
  EXPECT_EQ(contactSubtitle({{"contact_type", "vendor"}, {"email", "a@agro.mw"}, {"phone", "0999"}}),
            "vendor · a@agro.mw");
  EXPECT_EQ(contactSubtitle({{"contact_type", "vendor"}, {"phone", "0999"}}), "vendor · 0999");
  EXPECT_EQ(contactSubtitle({{"contact_type", "vendor"}}), "vendor · ");
  EXPECT_EQ(newVendorBody("  Agro Supplies  ", "", " 0999 ", "Area 3"),
            json({{"contact_type", "vendor"}, {"name", "Agro Supplies"}, {"phone", "0999"}, {"address", "Area 3"}}));

  // The order is part of the check: "current" must come first, although a json object sorted by
  // key would give it last. The bucket holding 0 is kept.
  const auto buckets = agingBuckets({{"buckets", {{"current", 100}, {"30", 50}, {"60", 0}, {"90_plus", 25}}}});
  std::vector<std::string> labels;
  for (const auto& [key, value] : buckets) labels.push_back(agingBucketLabel(key));
  EXPECT_EQ(labels, (std::vector<std::string>{"Current", "1–30 days", "31–60 days", "90+ days"}));
  // Only "90_plus" has a label of its own, so the key "90" is shown as it is.
  EXPECT_EQ(agingBucketLabel("90"), "90");
  // Without "buckets" the answer itself is the map.
  EXPECT_EQ(agingBuckets({{"90", 5}}).size(), 1u);
  // A null "buckets" is treated as absent and is not counted as a bucket, which leaves "current"
  // alone.
  EXPECT_EQ(agingBuckets({{"buckets", nullptr}, {"current", 1}}).size(), 1u);
}

class ContactsPageTest : public AccountingPageTest {
 protected:
  // The store's routes are added once the base set-up is done, as the tests here need contacts,
  // statements and aging answered from the store.
  void SetUp() override {
    AccountingPageTest::SetUp();
    store.serve(app.server);
  }
  InvoiceStore store{books.invoices};
  bool shows(const std::string& text) { return app.tester.exists(byText(text)); }
};

TEST_F(ContactsPageTest, ListsTheContactsAndOpensAStatement) {
  // The vendor has no name, email or phone. Its row shows "Contact" as the title and "vendor · "
  // below it.
  store.contacts =
      json::array({{{"id", 7}, {"contact_type", "customer"}, {"name", "Agro Mart"}, {"email", "m@agro.mw"}},
                   {{"id", 8}, {"contact_type", "vendor"}}});
  store.add({{"id", 1},
             {"contact_id", 7},
             {"invoice_number", "INV-0001"},
             {"issue_date", "2026-12-01"},
             {"status", "sent"},
             {"total", 1000},
             {"balance_due", 600.5}});
  open("/accounting/contacts");
  app.waitFor("Customers & vendors");
  EXPECT_TRUE(shows("customer · m@agro.mw"));
  EXPECT_TRUE(shows("Contact"));
  EXPECT_TRUE(shows("vendor · "));
  // The app's quick client form makes customers.
  app.tester.tap(byTooltip("Add contact"));
  app.settle();
  EXPECT_TRUE(shows("Vendor"));
  EXPECT_TRUE(shows("Customer (client)"));
  // Closes the menu, which would otherwise lie over the list when the contact is tapped.
  app.tester.key("Escape");
  app.settle();

  app.tester.tap(byText("Agro Mart"));
  settle();
  app.waitFor("Customer statement");
  // The open balance comes from the invoice's balance due, 600.5, and not from its total of 1000.
  EXPECT_TRUE(shows("600.5 MWK"));
  EXPECT_TRUE(shows("INV-0001"));
  EXPECT_TRUE(shows("2026-12-01 · sent"));
  app.router().pop();
  settle();
  // Coming back reads the list again.
  EXPECT_EQ(app.requestsTo("GET", "/accounting/contacts"), 2u);
}

// A name of spaces only counts as empty: the dialog stays open with its message, and the same
// dialog then saves a proper name.
TEST_F(ContactsPageTest, TheVendorDialogAsksForAName) {
  open("/accounting/contacts");
  app.waitFor("No contacts yet");
  app.tester.tap(byText("Add client"));
  app.settle();
  app.tester.tap(byText("Vendor"));
  app.settle();
  app.tester.enterText(byFieldLabel("Name *"), "   ");
  app.tester.tap(byText("Save"));
  app.settle();
  EXPECT_TRUE(shows("Enter a name"));
  EXPECT_TRUE(shows("New vendor"));
  // The spaces around the name are there to show that it is trimmed before it is sent.
  app.tester.enterText(byFieldLabel("Name *"), "  Agro Supplies  ");
  app.tester.enterText(byFieldLabel("Phone"), "0999");
  app.tester.enterText(byFieldLabel("Address"), "Area 3");
  app.tester.tap(byText("Save"));
  app.waitForRequests("POST", "/accounting/contacts");
  app.waitFor("Vendor created");
  // The email was never filled in, so its key is missing from the body and not sent as an empty
  // text.
  EXPECT_EQ(app.sent("POST", "/accounting/contacts")[0].json(),
            json({{"contact_type", "vendor"}, {"name", "Agro Supplies"}, {"phone", "0999"}, {"address", "Area 3"}}));
  EXPECT_TRUE(shows("Agro Supplies"));
}

TEST_F(ContactsPageTest, AFailedLoadOffersARetryOnEachPage) {
  store.contacts = json::array({{{"id", 7}, {"name", "Agro Mart"}}});
  for (const std::string page : {"/accounting/contacts", "/accounting/contacts/7/statement", "/accounting/ar/aging"}) {
    // Fails just the page's first load, so that the tap on the button succeeds.
    app.server.failNext(1, 500);
    open(page);
    app.waitFor("Try Again");
    app.tester.tap(byText("Try Again"));
    settle();
    EXPECT_FALSE(shows("Try Again")) << page;
    app.router().pop();
    settle();
  }
}

TEST_F(ContactsPageTest, AStatementWithoutContactOrInvoices) {
  // Answers for contact 9 with the balance alone. The title then falls back to "Customer", and the
  // missing invoices read as an empty list.
  app.server.onJson("GET", "/api/v1/accounting/contacts/9/statement", {{"open_balance", 0}});
  open("/accounting/contacts/9/statement");
  app.waitFor("Customer");
  EXPECT_TRUE(shows("Open balance"));
  EXPECT_TRUE(shows("0 MWK"));
  EXPECT_TRUE(shows("No invoices for this contact"));
}

// The expected buckets rest on the harness's clock: the 20 December invoice is not overdue yet,
// the one of 1 December is up to 30 days late, and the August one is over 90. The void invoice of
// 99 is left out, and "0 MWK" belongs to the empty 31–60 bucket.
TEST_F(ContactsPageTest, TheAgingIsComputedFromTheInvoices) {
  store.add({{"id", 1}, {"status", "sent"}, {"due_date", "2026-12-20"}, {"balance_due", 100}});
  store.add({{"id", 2}, {"status", "partial"}, {"due_date", "2026-12-01"}, {"balance_due", 50}});
  store.add({{"id", 3}, {"status", "sent"}, {"due_date", "2026-08-01"}, {"balance_due", 25}});
  store.add({{"id", 4}, {"status", "void"}, {"due_date", "2026-08-01"}, {"balance_due", 99}});
  open("/accounting/ar/aging");
  app.waitFor("Accounts receivable");
  for (const char* text : {"Current", "1–30 days", "31–60 days", "90+ days", "100 MWK", "50 MWK", "0 MWK", "25 MWK"})
    EXPECT_TRUE(shows(text)) << text;
  // A smaller y lies higher up, so the current amounts are listed above the oldest.
  EXPECT_LT(app.tester.rectOf(byText("Current")).y, app.tester.rectOf(byText("90+ days")).y);
}

// Builds its own app instead of using the page fixture, because the client form is replaced by an
// override that is handed over when the app is created.
class ClientFormContactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    books.serve(app.server);
    store.serve(app.server);
    app.go(kStartPage);
  }
  int opened = 0;
  // What the replaced form returns. While it is empty, the form acts as if it was closed without
  // saving. Like the counter, it stands above `app`, so it outlives the app whose override refers
  // to it.
  std::optional<booking::ClientFormResult> answer;
  testsupport::AppHarness app{
      "farmer",
      {.overrides = {clientFormSheetProvider.overrideWithValue(
           ShowClientFormSheet([this](engine::BuildContext&) -> engine::Task<std::optional<booking::ClientFormResult>> {
             ++opened;
             co_return answer;
           }))}}};
  Books books;
  // Built from the invoices in `books`, so it has to be declared after them.
  InvoiceStore store{books.invoices};

  void addCustomer() {
    app.tester.tap(byTooltip("Add contact"));
    app.settle();
    app.tester.tap(byText("Customer (client)"));
    app.settle();
  }
};

TEST_F(ClientFormContactsTest, ACustomerComesFromTheClientForm) {
  // Starts the push without waiting for its result, so the test can go on working with the opened
  // page.
  engine::detach(app.router().pushAny("/accounting/contacts"));
  app.waitFor("No contacts yet");
  addCustomer();
  EXPECT_EQ(opened, 1);
  // The form was opened but gave no result, so there is no message and the list is not read again.
  EXPECT_FALSE(app.tester.exists(byText("Client saved")));
  EXPECT_EQ(app.requestsTo("GET", "/accounting/contacts"), 1u);

  answer = booking::ClientFormResult{.id = 3, .name = "Agro Mart"};
  // The replaced form creates nothing, so the contact is put into the store by hand, where the
  // page's second read finds it.
  store.contacts.push_back({{"id", 11}, {"contact_type", "customer"}, {"name", "Agro Mart"}});
  addCustomer();
  app.waitFor("Client saved");
  app.waitFor("Agro Mart");
  EXPECT_EQ(app.requestsTo("GET", "/accounting/contacts"), 2u);
  // The page leaves creating a customer to the form and posts no contact itself, unlike for a
  // vendor.
  EXPECT_EQ(app.requestsTo("POST", "/accounting/contacts"), 0u);
}

}  // namespace
}  // namespace hub::accounting::testing
