// The opening balance and the bulk journal import against the fake back end.

#include <gtest/gtest.h>

#include <functional>

#include "features/accounting/domain/journal_import.h"
#include "platform/intl/date_time.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;
using platform::DateTime;

// bulkJournalEntriesFromText gives either the entries' JSON or a list of problems, never both: one
// bad line stops the whole import, as in the case that ends with the good sample row and still
// yields only problems. Spaces around a value are dropped, a quoted "1,500" reads as 1500, and
// what follows a semicolon after the last account is ignored.
TEST(BulkJournalRows, EveryRowIsReadOrReportedByLine) {
  struct Case {
    std::string text;
    // Left empty in the cases that must be refused; the loop picks its checks by that.
    std::string sent;                   // the entries' JSON, when sent
    std::vector<std::string> problems;  // otherwise
  } cases[] = {
      {kBulkImportSample,
       R"([{"entry_date":"2026-01-01","memo":"Opening cash","lines":[{"account_id":1,"debit":1000.0,"credit":0},)"
       R"({"account_id":2,"debit":0,"credit":1000.0}],"post":true}])",
       {}},
      {" 2026-02-01 , Seed stock , 5 , 300 , 9 ",
       R"([{"entry_date":"2026-02-01","memo":"Seed stock","lines":[{"account_id":5,"debit":300.0,"credit":0},)"
       R"({"account_id":9,"debit":0,"credit":300.0}],"post":true}])",
       {}},
      {"2026-02-01,Note,5,0.1,9;paid in cash",
       R"([{"entry_date":"2026-02-01","memo":"Note","lines":[{"account_id":5,"debit":0.1,"credit":0},)"
       R"({"account_id":9,"debit":0,"credit":0.1}],"post":true}])",
       {}},
      {"2026-01-01,\"Feed, maize\",1,\"1,500\",2",
       R"([{"entry_date":"2026-01-01","memo":"Feed, maize","lines":[{"account_id":1,"debit":1500.0,"credit":0},)"
       R"({"account_id":2,"debit":0,"credit":1500.0}],"post":true}])",
       {}},
      // An amount typed "1,500" unquoted would post 1 and credit account 500.
      {std::string(kBulkImportSample) + "\n\n2026-01-01,Cash,1,1,500,2\n2026-01-01,Feed, maize,1,20,2",
       "",
       {"Line 3 has 6 values; quote an amount or memo that holds a comma",
        "Line 4 has 6 values; quote an amount or memo that holds a comma"}},
      {"2026-01-01,Cash,1,1000\n2026-01-01,Cash,x,1000,2\n2026-01-01,Opening equity,2,0,1000\n" +
           std::string(kBulkImportSample),
       "",
       {"Line 1 needs five values: date, memo, debit account, amount, credit account",
        "Line 2 has a debit account that is not a positive whole number",
        "Line 3 has an amount that is not a number above 0"}},
      {"2026-01-01,Cash,1,abc,2\n2026-01-01,Cash,1,5,0\n2026-01-01,\"Cash,1,5,2",
       "",
       {"Line 1 has an amount that is not a number above 0",
        "Line 2 has a credit account that is not a positive whole number",
        "Line 3 opens a quote that is never closed"}},
      {"2026-01-01,Cash,1,-5,2", "", {"Line 1 has an amount that is not a number above 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto result = bulkJournalEntriesFromText(c.text);
    if (c.sent.empty()) {
      ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(result));
      EXPECT_EQ(std::get<std::vector<std::string>>(result), c.problems);
    } else {
      ASSERT_TRUE(std::holds_alternative<json>(result));
      // The printed texts are compared, not the JSON values, because 0 and 0.0 are equal as
      // values. Parsing the expected text first gives both sides the same printing.
      EXPECT_EQ(std::get<json>(result).dump(), json::parse(c.sent).dump());
    }
  }
}

TEST(BulkJournalRows, TextPastTheRowLimitIsRefusedBeforeItIsReadWhole) {
  std::string text;
  // Exactly the limit is still accepted, and the newline after the last row does not count as a
  // further row.
  for (std::size_t i = 0; i < kMaxBulkJournalRows; ++i) text += "2026-01-01,Sale,1,10,2\n";
  ASSERT_TRUE(std::holds_alternative<json>(bulkJournalEntriesFromText(text)));
  // What follows the first row past the limit is never read: its quote
  // would otherwise be reported.
  text += "2026-01-01,Sale,1,10,2\n2026-01-01,\"open";
  EXPECT_EQ(std::get<std::vector<std::string>>(bulkJournalEntriesFromText(text)),
            std::vector<std::string>{kBulkTooManyRowsMessage});
}

class JournalImportTest : public AccountingPageTest {
 protected:
  void SetUp() override {
    AccountingPageTest::SetUp();
    // The entries below name these ids. The fake back end refuses an account it does not know, and
    // 77 is kept out of the books for the test of that.
    for (int id : {5, 9, 12, 30})
      books.accounts.push_back({{"id", id}, {"code", std::to_string(id)}, {"name", "Account"}});
  }
  // The test clock takes engine time, so the moment is handed over as milliseconds since the
  // epoch.
  void setNow(DateTime moment) {
    app.tester.clock().setNow(engine::TimePoint(engine::Millis(moment.millisecondsSinceEpoch())));
  }
  // All three fields are typed on every call, empty text included, so a case does not inherit
  // input from the one before.
  void fillOpening(const char* debit, const char* credit, const char* amount) {
    app.tester.enterText(byFieldLabel("Debit account ID"), debit);
    app.tester.enterText(byFieldLabel("Credit account ID"), credit);
    app.tester.enterText(byFieldLabel("Amount (MWK)"), amount);
    app.settle();
  }
};

TEST_F(JournalImportTest, AnOpeningBalanceIsPostedForTheDayThePageOpened) {
  // 23:59 of the harness's day, then two minutes later.
  const DateTime now = DateTime::now();
  // One minute before midnight, so that the page opens on one day and the press comes on the next.
  // The request has to carry the first of the two days.
  const DateTime lateEvening = DateTime::local(now.year(), now.month(), now.day(), 23, 59);
  setNow(lateEvening);
  open("/accounting/opening-balance");
  app.waitFor("Opening balances");
  fillOpening(" 12 ", "30", "2500");
  // addDays moves 00:01 of today to tomorrow, so the harness's day may be the last of a month.
  setNow(DateTime::local(now.year(), now.month(), now.day(), 0, 1).addDays(1));
  app.tester.tap(byText("Post opening balance"));
  app.waitFor("Opening balance posted");
  const auto sent = app.sent("POST", "/accounting/opening-balances");
  ASSERT_EQ(sent.size(), 1u);
  // The first ten characters of the ISO text are the date: year, month and day.
  EXPECT_EQ(sent[0].json().dump(), json::parse(R"({"entry_date":")" + lateEvening.toIso8601().substr(0, 10) +
                                               R"(","lines":[{"account_id":12,"debit":2500.0,"credit":0},)"
                                               R"({"account_id":30,"debit":0,"credit":2500.0}]})")
                                       .dump());
  settle();
  EXPECT_EQ(app.router().location(), kStartPage);
  EXPECT_EQ(books.entries.size(), 1u);
}

TEST_F(JournalImportTest, OpeningBalanceInputThatDoesNotReadNamesItsField) {
  struct Case {
    // A message names the one field that does not read. 1,500 is refused here, while the bulk
    // import takes it in quotes.
    const char *debit, *credit, *amount, *message;
  } cases[] = {
      {"12", "30", "", "Enter a valid amount"},
      {"12", "30", "1,500", "Enter a valid amount"},
      {"", "30", "2500", "Enter the debit account ID"},
      {"12", "abc", "2500", "Enter the credit account ID"},
  };
  // One page serves all the cases, so the later presses also show that the form can still be used
  // after an error.
  open("/accounting/opening-balance");
  app.waitFor("Opening balances");
  for (const auto& c : cases) {
    fillOpening(c.debit, c.credit, c.amount);
    app.tester.tap(byText("Post opening balance"));
    app.waitFor(c.message);
  }
  EXPECT_EQ(app.requestsTo("POST", "/accounting/opening-balances"), 0u);
}

TEST_F(JournalImportTest, ARefusedOpeningBalanceShowsWhyAndKeepsTheInput) {
  open("/accounting/opening-balance");
  app.waitFor("Opening balances");
  // 77 is a readable id, so the page lets it through and the refusal comes from the back end.
  fillOpening("12", "77", "2500");  // no account 77
  app.tester.tap(byText("Post opening balance"));
  app.waitFor("Account not found");
  EXPECT_EQ(app.router().location(), "/accounting/opening-balance");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Credit account ID")), "77");
  EXPECT_TRUE(app.tester.isEnabled(byText("Post opening balance")));
}

TEST_F(JournalImportTest, TheBulkSampleIsPostedAsOneEntry) {
  open("/accounting/opening-balance");
  app.tester.tap(byText("Bulk journal import"));
  settle();
  app.waitFor("Bulk journal import");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Journal rows")), kBulkImportSample);
  app.tester.tap(byText("Import entries"));
  app.waitFor("Created 1 entries");
  // The bulk request wraps the entries in an object under "entries"; post is true, so the entry is
  // posted at once and not kept as a draft.
  const json body = app.sent("POST", "/accounting/journal-entries/bulk").at(0).json();
  EXPECT_EQ(body.dump(),
            json::parse(R"({"entries":[{"entry_date":"2026-01-01","memo":"Opening cash","lines":[)"
                        R"({"account_id":1,"debit":1000.0,"credit":0},{"account_id":2,"debit":0,"credit":1000.0}],)"
                        R"("post":true}]})")
                .dump());
  EXPECT_EQ(books.entries.at(0)["status"], "posted");
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Journal rows")), kBulkImportSample);
}

// Two clicks in one frame, then a press while the request runs: one opening
// balance and one bulk import.
TEST_F(JournalImportTest, ThePostsRunOnceForADoubleClickAndAPressWhileTheyRun) {
  struct Case {
    const char* route;
    // Puts in what the page needs before its button works; the bulk page opens with the sample
    // rows, so it needs nothing.
    std::function<void()> fill;
    const char* button;
    const char* path;
  };
  const Case cases[] = {
      {"/accounting/opening-balance", [&] { fillOpening("12", "30", "2500"); }, "Post opening balance",
       "/accounting/opening-balances"},
      {"/accounting/journal/bulk", [] {}, "Import entries", "/accounting/journal-entries/bulk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Holds the answer back until the test lets it go, so the press while busy falls within the
    // request however fast the test runs. The handler refers to this variable, so the request must
    // end before the loop turn does; the settle after the release is there for that.
    bool released = false;
    app.server.on("POST", std::string("/api/v1") + c.path, [&](const RecordedRequest&) {
      return Reply::json({{"id", 1}, {"created", json::array({{{"id", 1}}})}}).until([&] { return released; });
    });
    open(c.route);
    app.waitFor(c.button);
    c.fill();
    app.tester.tapTwice(byText(c.button));
    // The request must have gone out before the next press, or that press would test the double
    // click again.
    app.waitUntil([&] { return app.requestsTo("POST", c.path) == 1; });
    app.tester.tapWhileBusy(byText(c.button));
    released = true;
    settle();
    EXPECT_EQ(app.requestsTo("POST", c.path), 1u);
  }
}

TEST_F(JournalImportTest, BadBulkRowsAreListedAndNothingIsSent) {
  open("/accounting/journal/bulk");
  // Four different faults, so all of them must be listed in one go and not just the first.
  const std::string text =
      "2026-01-01,Cash,1,1000\n2026-01-01,Cash,x,1000,2\n2026-01-01,Opening equity,2,0,1000\n"
      "2026-01-01,Cash,1,1,500,2";
  app.tester.enterText(byFieldLabel("Journal rows"), text);
  app.tester.tap(byText("Import entries"));
  app.waitFor("Line 1 needs five values: date, memo, debit account, amount, credit account");
  EXPECT_TRUE(app.tester.exists(byText("Line 2 has a debit account that is not a positive whole number")));
  EXPECT_TRUE(app.tester.exists(byText("Line 3 has an amount that is not a number above 0")));
  EXPECT_TRUE(app.tester.exists(byText("Line 4 has 6 values; quote an amount or memo that holds a comma")));
  EXPECT_EQ(app.requestsTo("POST", "/accounting/journal-entries/bulk"), 0u);
  EXPECT_EQ(app.tester.fieldText(byFieldLabel("Journal rows")), text);
}

// Forty bad lines: the first few are listed with "and N more", the button
// stays inside the window, and an edit clears the list of the old text.
TEST_F(JournalImportTest, ManyBadLinesKeepTheButtonReachableAndAnEditClearsThem) {
  app.tester.setWindowSize({1280, 900});
  std::string text;
  for (int i = 0; i < 40; ++i) text += "2026-01-01,Cash,x,1000,2\n";
  open("/accounting/journal/bulk");
  app.tester.enterText(byFieldLabel("Journal rows"), text);
  app.tester.tap(byText("Import entries"));
  app.waitFor("and 35 more");
  EXPECT_TRUE(app.tester.exists(byText("Line 1 has a debit account that is not a positive whole number")));
  EXPECT_FALSE(app.tester.exists(byText("Line 6 has a debit account that is not a positive whole number")));
  app.tester.scrollUntilVisible(byText("Import entries"), engine::byKind(engine::PrimitiveKind::Scroll));
  const auto button = app.tester.rectOf(byText("Import entries"));
  EXPECT_LE(button.y + button.height, 900);
  // The 40 bad lines are still in the text. The list goes because the text was edited, not because
  // it was read again.
  app.tester.enterText(byFieldLabel("Journal rows"), text + "2026-01-01,Cash,1,10,2");
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Line 1 has a debit account that is not a positive whole number")));
  EXPECT_FALSE(app.tester.exists(byText("and 35 more")));
  EXPECT_EQ(app.requestsTo("POST", "/accounting/journal-entries/bulk"), 0u);
}

// Each import button sends one request for a double press and a press while
// its request runs.
TEST_F(JournalImportTest, ADoublePressImportsOnce) {
  // The answer takes 300 ms and the press comes 50 ms after the double tap, so the request is
  // still running then.
  books.importDelay = std::chrono::milliseconds(300);
  open("/accounting/journal/bulk");
  app.tester.tapTwice(byText("Import entries"));
  app.tester.pump(std::chrono::milliseconds(50));
  app.tester.tapWhileBusy(byText("Import entries"));
  app.waitFor("Created 1 entries");
  EXPECT_EQ(app.requestsTo("POST", "/accounting/journal-entries/bulk"), 1u);

  open("/accounting/opening-balance");
  app.waitFor("Opening balances");
  fillOpening("12", "30", "2500");
  app.tester.tapTwice(byText("Post opening balance"));
  app.tester.pump(std::chrono::milliseconds(50));
  app.tester.tapWhileBusy(byText("Post opening balance"));
  app.waitFor("Opening balance posted");
  EXPECT_EQ(app.requestsTo("POST", "/accounting/opening-balances"), 1u);
}

TEST_F(JournalImportTest, APastePastTheRowLimitIsRefusedAndNothingIsSent) {
  std::string text;
  // With <= the loop writes one row more than the limit allows.
  for (std::size_t i = 0; i <= kMaxBulkJournalRows; ++i) text += "2026-01-01,Sale,1,10,2\n";
  open("/accounting/journal/bulk");
  app.tester.enterText(byFieldLabel("Journal rows"), text);
  app.tester.tap(byText("Import entries"));
  app.waitFor(kBulkTooManyRowsMessage);
  EXPECT_EQ(app.requestsTo("POST", "/accounting/journal-entries/bulk"), 0u);
  EXPECT_TRUE(app.tester.isEnabled(byText("Import entries")));
}

TEST_F(JournalImportTest, TheBulkAnswerIsCountedOrItsFailureShown) {
  open("/accounting/journal/bulk");
  // A blank line, a note after a semicolon and a Windows line end are all read past, leaving three
  // entries.
  app.tester.enterText(byFieldLabel("Journal rows"),
                       "2026-01-01,A,1,10,2\n\n2026-01-02,B,5,20,9;note\r\n2026-01-03,C,12,30,30");
  app.tester.tap(byText("Import entries"));
  app.waitFor("Created 3 entries");
  EXPECT_EQ(books.entries.size(), 3u);
  // The second entry's credit line: 9;note must read as account 9.
  EXPECT_EQ(books.entries.at(1)["lines"][1]["account_id"], 9);

  app.server.on("POST", "/api/v1/accounting/journal-entries/bulk", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Fiscal period is closed"}}, 500);
  });
  // The rows are still in the field after the import, so a second press sends them again and meets
  // the failure.
  app.tester.tap(byText("Import entries"));
  app.waitFor("Fiscal period is closed");
  EXPECT_TRUE(app.tester.isEnabled(byText("Import entries")));
}

TEST_F(JournalImportTest, AnImportAnswerWithoutCreatedCountsNone) {
  // The answer is a success but an empty object; the page takes the missing list as no entries
  // instead of failing.
  app.server.on("POST", "/api/v1/accounting/journal-entries/bulk",
                [](const RecordedRequest&) { return Reply::json(json::object()); });
  open("/accounting/journal/bulk");
  app.tester.tap(byText("Import entries"));
  app.waitFor("Created 0 entries");
}

}  // namespace
}  // namespace hub::accounting::testing
