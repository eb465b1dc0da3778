// The payment details page against the fake back end: the form it opens
// with, the limits of its rows, its preview, what it saves and returns, and
// its failures.

#include <gtest/gtest.h>

#include "features/invoicing/presentation/pages/invoice_payment_profile_page.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::invoicing::testing {
namespace {

using namespace accounting::testing;

using engine::byFieldLabel;
using engine::byText;
using engine::byTextContaining;
using engine::byTooltip;

// Drives the payment details page in a simulated app: a test opens the route, waits for a text,
// types or taps, then checks the widgets, the requests the fake server recorded and the settings
// kept in books. A stored profile has to be in books.settings before the page opens, since the
// page reads it while loading. Typing and taps are followed by a settle or a wait before the
// screen is read again. One test pushes the route from a coroutine instead, which lets it check
// the value the page hands back on closing.
constexpr const char* kPaymentDetailsRoute = "/accounting/payment-details";

// Waits for the page's answer as the invoice editor does.
engine::Task<void> openAndKeep(platform::Router& router, std::optional<PaymentProfile>& returned, bool& closed) {
  auto pushing = router.push<PaymentProfile>(kPaymentDetailsRoute);
  returned = co_await pushing;
  // Tells a page that closed without a result from one that is still open, since the optional is
  // empty in both cases.
  closed = true;
}

class PaymentDetailsTest : public AccountingPageTest {
 protected:
  bool enabled(const std::string& label) { return app.tester.isEnabled(byText(label)); }
  static engine::Finder cashSwitch() { return engine::byKind(engine::PrimitiveKind::Switch); }
};

TEST_F(PaymentDetailsTest, NothingStoredOpensWithCashAndOneRowOfEachUsualKind) {
  open(kPaymentDetailsRoute);
  app.waitFor("Saved for invoices");
  // Cash is on although nothing is stored: a profile without accept_cash reads as accepting it.
  EXPECT_EQ(app.tester.isChecked(cashSwitch()), true);
  EXPECT_TRUE(app.tester.exists(byText("Bank account 1")));
  EXPECT_TRUE(app.tester.exists(byText("Mobile money 1")));
  EXPECT_FALSE(app.tester.exists(byText("Payment link 1")));
  // The counter shows rows on screen against the limit of two, so a blank row counts here although
  // it is no payment method.
  EXPECT_TRUE(enabled("Add bank account (1/2)"));
  EXPECT_TRUE(enabled("Add mobile money (1/2)"));
  EXPECT_TRUE(enabled("Add payment link (0/2)"));
  EXPECT_EQ(app.tester.textOf(byTextContaining("Cash accepted")), "Cash accepted.");

  // The preview follows the typing.
  app.tester.enterText(byFieldLabel("Bank name"), "Agro Bank");
  app.settle();
  // A bank name alone is enough for a block. With no other field filled, the heading has no lines
  // under it.
  EXPECT_EQ(app.tester.textOf(byTextContaining("Cash accepted")), "Cash accepted.\n\nBank transfer - Agro Bank:");
  app.tester.tap(byText("Accept cash"));
  app.settle();
  EXPECT_EQ(app.tester.isChecked(cashSwitch()), false);
  // With cash off the bank block is the whole preview, so the match on the full text finds it.
  EXPECT_TRUE(app.tester.exists(byText("Bank transfer - Agro Bank:")));
}

TEST_F(PaymentDetailsTest, RowsStopAtTwoOfAKindAndGoWhenRemoved) {
  books.settings["payment_profile"] = {{"banks", json::array({{{"bank_name", "A"}}, {{"bank_name", "B"}}})}};
  open(kPaymentDetailsRoute);
  app.waitFor("Bank account 2");
  EXPECT_FALSE(enabled("Add bank account (2/2)"));
  // The starting blank row is decided for each kind: stored banks do not stop mobile money from
  // getting one.
  EXPECT_TRUE(app.tester.exists(byText("Mobile money 1")));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Bank name").at(1)), "B");

  // Removing the first renumbers the second; removing the last leaves the button.
  app.tester.tap(byTooltip("Remove").at(0));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Bank account 2")));
  // The field now holds B, so the row that was tapped went and not simply the last one.
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Bank name")), "B");
  app.tester.tap(byTooltip("Remove").at(0));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Bank account 1")));
  EXPECT_TRUE(enabled("Add bank account (0/2)"));

  // The count is part of the label, so the second tap has to look for (1/2), which appears only
  // after the page has settled.
  app.tester.tap(byText("Add payment link (0/2)"));
  app.settle();
  app.tester.tap(byText("Add payment link (1/2)"));
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("Payment link 2")));
  EXPECT_FALSE(enabled("Add payment link (2/2)"));
}

TEST_F(PaymentDetailsTest, NoMethodIsRefusedAndBlanksAreNoMethod) {
  open(kPaymentDetailsRoute);
  app.waitFor("Saved for invoices");
  // Cash is the only method on a fresh page. Without it just the blank rows remain.
  app.tester.tap(byText("Accept cash"));
  app.settle();
  EXPECT_FALSE(app.tester.exists(byTextContaining("Cash accepted")));
  app.tester.tap(byText("Save payment details"));
  app.waitFor(kNoPaymentMethodMessage);
  // A row of blanks would be saved as empty texts and vanish: it is no method.
  app.tester.enterText(byFieldLabel("Account holder name"), "   ");
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Bank transfer:")));
  app.tester.tap(byText("Save payment details"));
  app.waitFor(kNoPaymentMethodMessage);
  // Both attempts were stopped on the page, before a request went out.
  EXPECT_EQ(app.requestsTo("PUT", "/accounting/settings"), 0u);
}

TEST_F(PaymentDetailsTest, SavesTheFilledRowsAndReturnsTheProfileAsStored) {
  books.settings["invoice_branding"] = {{"template_id", "modern_band"}};
  std::optional<PaymentProfile> returned;
  bool closed = false;
  // Detached because the push finishes only when the page closes, and the steps that close it come
  // below. The coroutine writes into these two locals through references.
  engine::detach(openAndKeep(app.router(), returned, closed));
  settle();
  app.waitFor("Bank account 1");
  // The first row stays blank and the second is filled, so the saved list shows the blank dropped
  // and the bank moved from position 1 to 0.
  app.tester.tap(byText("Add bank account (1/2)"));
  app.settle();
  app.tester.enterText(byFieldLabel("Bank name").at(1), " Agro Bank ");
  app.tester.enterText(byFieldLabel("Account number").at(1), "0011");
  app.settle();
  app.tester.tap(byText("Save payment details"));
  app.waitFor("Payment details saved");
  settle();

  const json body = app.sent("PUT", "/accounting/settings").at(0).json();
  // A saved bank carries all four fields, empty ones included, and a kind without entries is sent
  // as an empty list. The spaces typed around the name are gone.
  EXPECT_EQ(body, json::parse(R"({"payment_profile":{"accept_cash":true,"banks":[{"account_name":"","bank_name":
    "Agro Bank","account_number":"0011","phone":""}],"mobile_money":[],"payment_urls":[]}})"));
  // Only the page's own key was sent: the branding stays stored.
  EXPECT_EQ(books.settings["invoice_branding"]["template_id"], "modern_band");

  ASSERT_TRUE(closed);
  // The optional is dereferenced below, so the test has to stop here if it is empty.
  ASSERT_TRUE(returned);
  // The key is bank:0 and not bank:1: positions refer to the returned profile, which no longer
  // holds the blank row.
  EXPECT_EQ(enumeratePaymentMethodKeys(*returned), (std::vector<std::string>{"cash", "bank:0"}));
  EXPECT_EQ(returned->banks.at(0).bankName, "Agro Bank");
  EXPECT_EQ(app.router().location(), kStartPage);

  // Reopened, the stored bank is the only bank row.
  open(kPaymentDetailsRoute);
  app.waitFor("Bank account 1");
  EXPECT_FALSE(app.tester.exists(byText("Bank account 2")));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Bank name")), "Agro Bank");
}

TEST_F(PaymentDetailsTest, AFailedLoadOffersOnlyARetry) {
  // Both values differ from what a fresh form shows, so the checks after the retry prove that the
  // stored profile was read.
  books.settings["payment_profile"] = {{"accept_cash", false}, {"banks", json::array({{{"bank_name", "Agro Bank"}}})}};
  app.server.failNext(1, 500);
  open(kPaymentDetailsRoute);
  app.waitForContaining("Could not load payment details: ");
  EXPECT_TRUE(app.tester.exists(byText("Try Again")));
  // Without the form, a failed load cannot lead to saving blanks over the stored profile.
  EXPECT_FALSE(app.tester.exists(byText("Save payment details")));
  app.tester.tap(byText("Try Again"));
  app.waitFor("Bank account 1");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Bank name")), "Agro Bank");
  EXPECT_EQ(app.tester.isChecked(cashSwitch()), false);
  EXPECT_EQ(app.requestsTo("GET", "/accounting/settings"), 2u);
}

TEST_F(PaymentDetailsTest, AFailedSaveKeepsTheForm) {
  // Replaces only the PUT, so the page still loads normally. The detail of the reply is the text
  // the page shows.
  app.server.on("PUT", "/api/v1/accounting/settings", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Settings are locked"}}, 409);
  });
  open(kPaymentDetailsRoute);
  app.waitFor("Bank account 1");
  app.tester.enterText(byFieldLabel("Bank name"), "Agro Bank");
  app.tester.tap(byText("Save payment details"));
  app.waitFor("Settings are locked");
  EXPECT_EQ(app.router().location(), kPaymentDetailsRoute);
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Bank name")), "Agro Bank");
  // The button is usable again after the failure, so the same input can be sent once more.
  EXPECT_TRUE(enabled("Save payment details"));
}

}  // namespace
}  // namespace hub::invoicing::testing
