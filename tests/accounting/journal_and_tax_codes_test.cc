// The journal entry editor and the tax codes against the fake back end, and
// the editor's rules.

#include <gtest/gtest.h>

#include "features/accounting/domain/journal_entry_rules.h"
#include "features/accounting/presentation/pages/tax_codes_page.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {
namespace {

using engine::byFieldLabel;
using engine::byKind;
using engine::byText;
using engine::byTooltip;
using engine::PrimitiveKind;

// An entry balances when its totals agree closely enough and are not both zero: a difference of
// 0.004 passes, one of 0.01 does not. Sums such as 0.1 + 0.2 against 0.3 have to come out equal,
// which binary floating point would miss. Text that is no number and negative amounts count as 0,
// so -5 against -5 is 0.00 on both sides and does not balance.
TEST(JournalEntryRules, TotalsAndBalanceAreExact) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> amounts;  // debit, credit per line
    bool balanced;
    const char* debit;
    const char* credit;
    // Debit minus credit, with its sign: 12a counts as 0, so against 12 the difference is -12.00.
    const char* difference;
  } cases[] = {
      {{{"100", ""}, {"", "100"}}, true, "100.00", "100.00", "0.00"},
      {{{"100.004", ""}, {"", "100"}}, true, "100.00", "100.00", "0.00"},
      {{{"100.01", ""}, {"", "100"}}, false, "100.01", "100.00", "0.01"},
      {{{"0", "0"}, {"", ""}}, false, "0.00", "0.00", "0.00"},
      {{{"0.3", ""}, {"", "0.1"}, {"", "0.2"}}, true, "0.30", "0.30", "0.00"},
      {{{"0.1", ""}, {"0.2", ""}, {"", "0.3"}}, true, "0.30", "0.30", "0.00"},
      {{{"12a", ""}, {"", "12"}}, false, "0.00", "12.00", "-12.00"},
      {{{"-5", ""}, {"", "-5"}}, false, "0.00", "0.00", "0.00"},
  };
  for (const auto& c : cases) {
    std::vector<JournalLineValues> lines;
    for (const auto& [d, cr] : c.amounts) lines.push_back({1, d, cr, ""});
    const auto totals = journalTotals(lines);
    EXPECT_EQ(totals.balanced(), c.balanced) << c.debit << " / " << c.credit;
    EXPECT_EQ(totals.debit.fixed(2), c.debit);
    EXPECT_EQ(totals.credit.fixed(2), c.credit);
    EXPECT_EQ(totals.difference().fixed(2), c.difference);
  }
}

// journalRequestLines answers with either a message to show or the JSON lines to send. Lines
// without an amount are left out, with or without an account, so the editor's blank lines do not
// block an entry.
TEST(JournalEntryRules, WhatIsSentIsWhatWasChecked) {
  using Lines = std::vector<JournalLineValues>;
  // The cases fix which message wins. 100 against 50 and 50 balances, but the last 50 has no
  // account, so the entry is refused and the line is not dropped. One line holding 100 on both
  // sides balances too, yet the blank line beside it does not count as the second line that is
  // needed. Two lines on the same account are accepted.
  struct Case {
    Lines lines;
    std::optional<std::string> message;  // none: sent
  } cases[] = {
      {{{1, "100", "", " Feed "}, {2, "", "100", ""}}, std::nullopt},
      {{{1, "100", "", ""}, {std::nullopt, "", "100", ""}}, kChooseAccountMessage},
      {{{1, "100", "", ""}, {2, "", "50", ""}, {std::nullopt, "", "50", ""}}, kChooseAccountMessage},
      {{{1, "100", "", ""}, {1, "", "100", ""}, {3, "", "", ""}, {std::nullopt, "", "", ""}}, std::nullopt},
      {{{1, "100", "100", ""}, {std::nullopt, "", "", ""}}, kTwoLinesMessage},
      {{{1, "100.01", "", ""}, {2, "", "100", ""}}, kNotBalancedMessage},
  };
  for (const auto& c : cases) {
    auto result = journalRequestLines(c.lines);
    if (c.message) {
      // std::get throws on the wrong alternative, so the kind of result is asserted first.
      ASSERT_TRUE(std::holds_alternative<std::string>(result));
      EXPECT_EQ(std::get<std::string>(result), *c.message);
      continue;
    }
    // The message after << is built only when the assertion fails, and then the result does hold
    // the string.
    ASSERT_TRUE(std::holds_alternative<nlohmann::ordered_json>(result)) << std::get<std::string>(result);
    for (const auto& line : std::get<nlohmann::ordered_json>(result)) EXPECT_TRUE(line.contains("account_id"));
  }
  // ordered_json keeps the keys in the order they were added, so the exact text pins that order
  // too. The description is trimmed, and its key is left out when it is empty; a blank amount goes
  // as 0.0.
  auto sent = std::get<nlohmann::ordered_json>(journalRequestLines({{1, "100", "", " Feed "}, {2, "", "100", ""}}));
  EXPECT_EQ(sent.dump(), R"([{"account_id":1,"debit":100.0,"credit":0.0,"description":"Feed"},)"
                         R"({"account_id":2,"debit":0.0,"credit":100.0}])");
}

class JournalEditorTest : public AccountingPageTest {
 protected:
  // A null argument leaves that field as it is, so a test can change one amount and keep the rest.
  // The index counts from 0 among the fields with the same label, which makes it the number of the
  // editor's line.
  void fillLine(int index, const char* account, const char* debit, const char* credit) {
    if (account) app.tester.select(byFieldLabel("Account *").at(index), account);
    if (debit) app.tester.enterText(byFieldLabel("Debit").at(index), debit);
    if (credit) app.tester.enterText(byFieldLabel("Credit").at(index), credit);
    app.settle();
  }
  bool saveEnabled(const char* label = "Post entry") { return app.tester.isEnabled(byText(label)); }
};

TEST_F(JournalEditorTest, ABalancedEntryIsPostedAndShowsInTheList) {
  open("/accounting/journal");
  app.waitFor("No journal entries");
  app.tester.tap(byText("New entry"));
  settle();
  app.waitFor("New journal entry");
  app.tester.enterText(byFieldLabel("Memo"), "  Egg sale ");
  fillLine(0, "1000 Cash", "100", nullptr);
  fillLine(1, "4000 Egg sales", nullptr, "100");
  // Asserted, because a press on a disabled button would only show later as a wait that runs out.
  ASSERT_TRUE(saveEnabled());
  app.tester.tap(byText("Post entry"));
  app.waitFor("Journal entry saved");
  const auto sent = app.sent("POST", "/accounting/journal-entries").at(0);
  const json body = sent.json();
  EXPECT_EQ(body["post"], true);
  EXPECT_EQ(body["memo"], "Egg sale");
  EXPECT_EQ(body["lines"].size(), 2u);
  // The keys go in the entry's own order, its lines' too.
  EXPECT_EQ(sent.body.rfind(R"({"entry_date":")", 0), 0u) << sent.body;
  // The check before stops at the date's opening quote and this one starts at its closing quote,
  // so the text between, which depends on the day, is left open.
  EXPECT_NE(sent.body.find(R"(","memo":"Egg sale","lines":[{"account_id":)"), std::string::npos) << sent.body;
  // The pattern ends right after the 0, so a credit sent as 0 or as 0.0 matches.
  EXPECT_NE(sent.body.find(R"("debit":100.0,"credit":0)"), std::string::npos) << sent.body;
  EXPECT_NE(sent.body.find(R"(],"post":true})"), std::string::npos) << sent.body;
  settle();
  EXPECT_EQ(app.router().location(), "/accounting/journal");
  app.waitFor("JE-0001");
  // One request comes from opening the list and one after the save: the list is read again, so the
  // new entry shows without a reload by hand.
  EXPECT_EQ(app.requestsTo("GET", "/accounting/journal-entries"), 2u);
}

TEST_F(JournalEditorTest, TheTotalsCardFollowsTheAmounts) {
  open("/accounting/journal/new");
  app.waitFor("New journal entry");
  EXPECT_FALSE(saveEnabled());  // all zero is not balanced
  fillLine(0, "1000 Cash", "100.004", nullptr);
  fillLine(1, "4000 Egg sales", nullptr, "100");
  EXPECT_EQ(app.tester.count(byText("100.00")), 2);
  EXPECT_TRUE(app.tester.exists(byText("0.00")));
  EXPECT_TRUE(saveEnabled());
  fillLine(0, nullptr, "100.01", nullptr);
  EXPECT_TRUE(app.tester.exists(byText("0.01")));
  EXPECT_FALSE(saveEnabled());
  fillLine(0, nullptr, "12a", nullptr);
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Debit").at(0)), kJournalAmountError);
  EXPECT_FALSE(saveEnabled());
  // A negative amount is a number, but it gets the same error.
  fillLine(0, nullptr, "-100", nullptr);
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Debit").at(0)), kJournalAmountError);
  EXPECT_FALSE(saveEnabled());
}

TEST_F(JournalEditorTest, ALineWithAnAmountButNoAccountStopsTheSave) {
  open("/accounting/journal/new");
  app.waitFor("New journal entry");
  fillLine(0, "1000 Cash", "100", nullptr);
  // 100 against 100 balances, so the button can be pressed; the missing account is found on the
  // press, not by the button's state.
  fillLine(1, nullptr, nullptr, "100");
  app.tester.tap(byText("Post entry"));
  app.waitFor(kChooseAccountMessage);
  EXPECT_EQ(app.requestsTo("POST", "/accounting/journal-entries"), 0u);
}

TEST_F(JournalEditorTest, LinesComeAndGoAndADraftIsSentAsOne) {
  open("/accounting/journal/new");
  app.waitFor("New journal entry");
  // The editor opens with two lines, the fewest an entry needs, and offers no removal at that
  // size. A third line brings a remove button to all three, and going back to two takes them away.
  EXPECT_FALSE(app.tester.exists(byTooltip("Remove line")));
  app.tester.tap(byText("Add line"));
  app.settle();
  EXPECT_EQ(app.tester.count(byTooltip("Remove line")), 3);
  EXPECT_TRUE(app.tester.exists(byText("Line 3")));
  app.tester.tap(byTooltip("Remove line").last());
  app.settle();
  EXPECT_FALSE(app.tester.exists(byTooltip("Remove line")));
  // The switch starts on, so one tap turns posting off and the button becomes "Save draft".
  app.tester.tap(byText("Post immediately"));
  app.settle();
  fillLine(0, "5000 Feed", "40", nullptr);
  fillLine(1, "1000 Cash", nullptr, "40");
  app.tester.tap(byText("Save draft"));
  app.waitFor("Journal entry saved");
  EXPECT_EQ(app.sent("POST", "/accounting/journal-entries").at(0).json()["post"], false);
  EXPECT_EQ(books.entries.at(0)["status"], "draft");
}

TEST_F(JournalEditorTest, ThePickedDateIsTheEntrysDate) {
  open("/accounting/journal/new");
  app.waitFor("New journal entry");
  app.tester.tap(byText("Entry date"));
  app.settle();
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {2019, 12, 31});  // before the first day: ignored
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {2024, 2, 29});
  app.tester.tap(byText("OK"));
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText("Feb 29, 2024")));
  fillLine(0, "1000 Cash", "100", nullptr);
  fillLine(1, "4000 Egg sales", nullptr, "100");
  app.tester.tap(byText("Post entry"));
  app.waitFor("Journal entry saved");
  EXPECT_EQ(app.sent("POST", "/accounting/journal-entries").at(0).json()["entry_date"], "2024-02-29");
}

TEST_F(JournalEditorTest, AccountsThatFailToLoadOfferARetry) {
  // Set before the page opens, so the failure hits its first request, the loading of the accounts.
  app.server.failNext(1, 500);
  open("/accounting/journal/new");
  app.waitFor("Try Again");
  EXPECT_FALSE(app.tester.exists(byText("Post entry")));
  app.tester.tap(byText("Try Again"));
  app.waitFor("New journal entry");
  app.tester.select(byFieldLabel("Account *").at(0), "1000 Cash");
}

TEST_F(JournalEditorTest, ARefusedEntryKeepsTheEditor) {
  // This handler takes the place of the fake back end's own answer. Handlers are registered with
  // the /api/v1 prefix, while sent and requestsTo take the path without it.
  app.server.on("POST", "/api/v1/accounting/journal-entries", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Fiscal period is closed"}}, 400);
  });
  open("/accounting/journal/new");
  app.waitFor("New journal entry");
  fillLine(0, "1000 Cash", "100", nullptr);
  fillLine(1, "4000 Egg sales", nullptr, "100");
  app.tester.tap(byText("Post entry"));
  app.waitFor("Fiscal period is closed");
  EXPECT_EQ(app.router().location(), "/accounting/journal/new");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Debit").at(0)), "100");
  EXPECT_TRUE(saveEnabled());
}

TEST_F(JournalEditorTest, PostingRunsOnceForADoubleClickAndAPressWhileItRuns) {
  open("/accounting/journal/new");
  app.waitFor("New journal entry");
  fillLine(0, "1000 Cash", "100", nullptr);
  fillLine(1, "4000 Egg sales", nullptr, "100");
  // Two different moments are covered: a second click right behind the first, and a press while
  // the request is already running.
  app.tester.tapTwice(byText("Post entry"));
  app.tester.tapWhileBusy(byText("Post entry"));
  app.waitFor("Journal entry saved");
  settle();
  EXPECT_EQ(app.requestsTo("POST", "/accounting/journal-entries"), 1u);
}

TEST(TaxRate, ReadsTheTypedRate) {
  // An empty field is a rate of 0, not an error, so the untouched dialog can be sent.
  EXPECT_EQ(taxRateOf("")->exactText(), "0");
  EXPECT_EQ(taxRateOf(" 16.5 ")->exactText(), "16.5");
  // A decimal comma is refused; reading it as 16 or 165 would store a wrong rate without a word.
  EXPECT_FALSE(taxRateOf("16,5"));
  EXPECT_FALSE(taxRateOf("abc"));
}

class TaxCodesTest : public AccountingPageTest {};

TEST_F(TaxCodesTest, ShowsTheRatesAsSent) {
  books.taxCodes = json::array({{{"code", "VAT"}, {"name", "Value added tax"}, {"rate_percent", 16.5}},
                                {{"code", "EX"}, {"name", "Exempt"}, {"rate_percent", 0}}});
  open("/accounting/tax-codes");
  app.waitFor("VAT — Value added tax");
  EXPECT_TRUE(app.tester.exists(byText("16.5%")));
  EXPECT_TRUE(app.tester.exists(byText("0%")));
  EXPECT_TRUE(app.tester.exists(byText("Invoice tax rates")));
  EXPECT_EQ(app.tester.count(byText("Applied on invoice lines")), 2);
}

TEST_F(TaxCodesTest, TheUntouchedDialogSendsEmptyTextsAndZero) {
  open("/accounting/tax-codes");
  app.waitFor("No tax codes");
  app.tester.tap(byText("Add tax code"));
  app.waitFor("New tax code");
  app.tester.tap(byText("Save"));
  app.waitForRequests("POST", "/accounting/tax-codes");
  // The blank rate goes as the number 0, not as an empty text or null.
  EXPECT_EQ(app.sent("POST", "/accounting/tax-codes").at(0).json(),
            (json{{"code", ""}, {"name", ""}, {"rate_percent", 0}}));
  // The back end refuses an empty code: the dialog stays with the error's text.
  app.waitFor("Code is required");
  EXPECT_TRUE(app.tester.exists(byText("New tax code")));
}

TEST_F(TaxCodesTest, ANewCodeShowsAtOnce) {
  open("/accounting/tax-codes");
  app.waitFor("No tax codes");
  app.tester.tap(byTooltip("Add tax code"));
  app.waitFor("New tax code");
  app.tester.enterText(byFieldLabel("Code (e.g. VAT)"), " VAT ");
  app.tester.enterText(byFieldLabel("Name"), "Value added tax");
  app.tester.enterText(byFieldLabel("Rate %"), "16.5");
  app.tester.tap(byText("Save"));
  app.waitFor("VAT — Value added tax");
  // Comparing the raw body pins the key order, the trimmed code and the rate as a number without
  // quotes.
  EXPECT_EQ(app.sent("POST", "/accounting/tax-codes").at(0).body,
            R"({"code":"VAT","name":"Value added tax","rate_percent":16.5})");
  EXPECT_TRUE(app.tester.exists(byText("16.5%")));
  EXPECT_FALSE(app.tester.exists(byText("New tax code")));
}

// While its Save runs the dialog stays: Escape, back, a click outside and
// Cancel do nothing, and a second press posts nothing more.
TEST_F(TaxCodesTest, SavingRunsOnceAndNothingClosesTheDialogMeanwhile) {
  open("/accounting/tax-codes");
  app.waitFor("No tax codes");
  app.tester.tap(byText("Add tax code"));
  app.waitFor("New tax code");
  app.tester.enterText(byFieldLabel("Code (e.g. VAT)"), "VAT");
  app.tester.enterText(byFieldLabel("Name"), "Value added tax");
  app.tester.pump(std::chrono::milliseconds(500));
  app.tester.tapTwice(byText("Save"));
  app.tester.tapWhileBusy(byText("Save"));
  app.tester.key("Escape");
  app.tester.back();
  app.tester.tap(byText("No tax codes"));  // outside the dialog
  app.tester.tapWhileBusy(byText("Cancel"));
  // The dialog outlasts the attempts to close it and goes once the saved code is in the list.
  EXPECT_TRUE(app.tester.exists(byText("New tax code")));
  app.waitFor("VAT — Value added tax");
  EXPECT_EQ(app.requestsTo("POST", "/accounting/tax-codes"), 1u);
  EXPECT_FALSE(app.tester.exists(byText("New tax code")));
}

TEST_F(TaxCodesTest, ARateThatIsNotANumberIsRefused) {
  open("/accounting/tax-codes");
  app.waitFor("No tax codes");
  app.tester.tap(byText("Add tax code"));
  app.waitFor("New tax code");
  app.tester.enterText(byFieldLabel("Rate %"), "16,5");
  app.tester.tap(byText("Save"));
  app.settle();
  EXPECT_EQ(app.tester.errorTextOf(byFieldLabel("Rate %")), kTaxRateError);
  EXPECT_EQ(app.requestsTo("POST", "/accounting/tax-codes"), 0u);
}

TEST_F(TaxCodesTest, AFailedSaveKeepsTheDialogAndItsEntries) {
  open("/accounting/tax-codes");
  app.waitFor("No tax codes");
  app.tester.tap(byText("Add tax code"));
  app.waitFor("New tax code");
  app.tester.enterText(byFieldLabel("Code (e.g. VAT)"), "VAT");
  app.tester.enterText(byFieldLabel("Rate %"), "16.5");
  // Registered after the page has loaded; it replaces only the answer to POST, so the list's GET
  // is not touched.
  app.server.on("POST", "/api/v1/accounting/tax-codes", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Server error"}}, 500);
  });
  app.tester.tap(byText("Save"));
  app.waitFor("Server error");
  EXPECT_TRUE(app.tester.exists(byText("New tax code")));
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Code (e.g. VAT)")), "VAT");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Rate %")), "16.5");
}

}  // namespace
}  // namespace hub::accounting::testing
