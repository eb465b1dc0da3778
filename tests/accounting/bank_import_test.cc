// The pasted bank statement read into rows, and the bank import page with
// the fake back end's preview and commit.

#include <gtest/gtest.h>

#include "features/accounting/domain/bank_import.h"
#include "tests/accounting/accounting_fixture.h"

namespace hub::accounting::testing {
namespace {

using engine::byFieldLabel;
using engine::byText;

// The first two tests call the statement parser directly, pairing pasted text with either the
// exact rows or the full list of problems, and then holding the row limit. The others drive the
// import page through its two steps, preview and commit, against the fake back end. Text has to
// pass the parser before a preview is sent, and the preview has to count valid rows before the
// commit button works. Request counts show that refused text stays on the page and that repeated
// presses send nothing twice.
TEST(BankRows, TheStatementIsReadOrRefusedWithItsReason) {
  const std::string header = "date,description,amount\n";
  // An empty rows string marks a case that must be refused. Among the cases, a row shorter than
  // the header is read with its amount key left out, while a longer one is refused. A quoted
  // "-12,500.00" is read as -12500.0, but "1,50" and ",500" are refused because their commas do
  // not separate thousands.
  struct Case {
    std::string text;
    std::string rows;                   // JSON of the rows, when read
    std::vector<std::string> problems;  // otherwise
  } cases[] = {
      {kBankImportSample,
       R"([{"date":"2026-01-01","description":"Cash sale","amount":5000.0},)"
       R"({"date":"2026-01-02","description":"Feed purchase","amount":-1200.0}])",
       {}},
      {" date , description , amount \r\n2026-01-03,\"Feed, maize\",-750.50\r\n\r\n2026-01-04,\"Say \"\"hi\"\"\", "
       "12.5 ",
       R"([{"date":"2026-01-03","description":"Feed, maize","amount":-750.5},)"
       R"({"date":"2026-01-04","description":"Say \"hi\"","amount":12.5}])",
       {}},
      {header + "2026-01-05,Eggs", R"([{"date":"2026-01-05","description":"Eggs"}])", {}},
      {header + "2026-01-05,\"Eggs, trays\",\"-12,500.00\"",
       R"([{"date":"2026-01-05","description":"Eggs, trays","amount":-12500.0}])",
       {}},
      // Unquoted, "-12,500.00" would import as -12.
      {header + "2026-01-05,Eggs,-12,500.00\n2026-01-06,Feed,1\n2026-01-07,Eggs, trays,5",
       "",
       {"Line 2 has 4 values but the header names 3; quote an amount or description that holds a comma",
        "Line 4 has 4 values but the header names 3; quote an amount or description that holds a comma"}},
      {header + "2026-01-05,Eggs,12 500\n2026-01-06,Feed,abc\n2026-01-07,Ok,1",
       "",
       {"Line 2 has an amount that is not a number", "Line 3 has an amount that is not a number"}},
      {header + "2026-01-05,Eggs,\"1,50\"\n2026-01-06,Feed,\",500\"",
       "",
       {"Line 2 has an amount that is not a number", "Line 3 has an amount that is not a number"}},
      {"date,description\n2026-01-05,Eggs", "", {kBankHeaderMessage}},
      {"Date,description,Amount\n2026-01-05,Eggs,1", "", {kBankHeaderMessage}},
      {"date,description,amount", "", {kBankNoRowsMessage}},
      {"  \n", "", {kBankNoRowsMessage}},
      {header + "2026-01-05,\"Eggs,1", "", {"Line 2 opens a quote that is never closed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto result = bankRowsFromText(c.text);
    if (c.rows.empty()) {
      ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(result));
      EXPECT_EQ(std::get<std::vector<std::string>>(result), c.problems);
    } else {
      ASSERT_TRUE(std::holds_alternative<json>(result));
      // Compared as dumped text because JSON equality treats 5000 and 5000.0 as the same number,
      // while the dump keeps them apart.
      EXPECT_EQ(std::get<json>(result).dump(), json::parse(c.rows).dump());
    }
  }
}

TEST(BankRows, TenThousandRowsAreTheLimit) {
  std::string text = "date,description,amount\n";
  for (int i = 0; i < 10000; ++i) text += "2026-01-01,Sale,1\n";
  // The header is not counted, so these 10001 lines hold exactly the 10000 rows allowed.
  auto atLimit = bankRowsFromText(text);
  ASSERT_TRUE(std::holds_alternative<json>(atLimit));
  EXPECT_EQ(std::get<json>(atLimit).size(), 10000u);
  // What follows the first row past the limit is never read.
  text += "2026-01-01,Sale,1\n2026-01-01,\"open";
  auto over = bankRowsFromText(text);
  ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(over));
  // The last line opens a quote and never closes it. Had it been read, its own problem would be
  // reported, so the single message shows that reading stopped at row 10001.
  EXPECT_EQ(std::get<std::vector<std::string>>(over), std::vector<std::string>{kBankTooManyRowsMessage});
}

class BankImportTest : public AccountingPageTest {
 protected:
  std::string text() { return app.tester.fieldText(byFieldLabel("Bank statement CSV")); }
};

TEST_F(BankImportTest, TheSampleIsPreviewedAndCommittedAsDrafts) {
  open("/accounting/bank-import");
  // Nothing is typed first: the field already holds the sample when the page opens.
  app.tester.tap(byText("Validate & preview"));
  app.waitFor("Valid rows");
  EXPECT_EQ(app.sent("POST", "/accounting/import/bank/preview").at(0).json().dump(),
            json::parse(R"({"rows":[{"date":"2026-01-01","description":"Cash sale","amount":5000.0},)"
                        R"({"date":"2026-01-02","description":"Feed purchase","amount":-1200.0}]})")
                .dump());
  EXPECT_TRUE(app.tester.exists(byText("2")));
  // The sample has one row in each direction. The outgoing figure stands here without its sign,
  // while the row's own line below keeps -1200.
  EXPECT_TRUE(app.tester.exists(byText("5000")));
  EXPECT_TRUE(app.tester.exists(byText("1200")));
  EXPECT_TRUE(app.tester.exists(byText("Cash sale")));
  EXPECT_TRUE(app.tester.exists(byText("2026-01-02 · -1200")));
  app.tester.tap(byText("Commit import"));
  app.waitFor("Imported 2 draft journal entries");
  ASSERT_EQ(books.entries.size(), 2u);
  EXPECT_EQ(books.entries.at(0)["status"], "draft");
  // A commit does not empty the field.
  EXPECT_EQ(text(), kBankImportSample);
}

TEST_F(BankImportTest, RefusedTextIsKeptAndNothingIsSent) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"date,description,amount", kBankNoRowsMessage},
      {"date,description\n2026-01-01,Sale", kBankHeaderMessage},
      {"date,description,amount\n2026-01-01,Sale,12 500", "Line 2 has an amount that is not a number"},
      {"date,description,amount\n2026-01-01,Sale,-12,500.00",
       "Line 2 has 4 values but the header names 3; quote an amount or description that holds a comma"},
  };
  // The page is opened once for all the cases, so each refusal has to replace the message of the
  // one before.
  open("/accounting/bank-import");
  for (const auto& c : cases) {
    app.tester.enterText(byFieldLabel("Bank statement CSV"), c.text);
    app.tester.tap(byText("Validate & preview"));
    app.waitFor(c.shown);
    EXPECT_EQ(text(), c.text);
  }
  EXPECT_EQ(app.requestsTo("POST", "/accounting/import/bank/preview"), 0u);
}

TEST_F(BankImportTest, CommitNeedsValidRowsAndBackKeepsTheText) {
  // The second answer leaves valid_count out, which has to count as no valid rows.
  for (json answer : {json{{"valid_count", 0}, {"preview", json::array()}}, json{{"preview", json::array()}}}) {
    app.server.on("POST", "/api/v1/accounting/import/bank/preview",
                  [answer](const RecordedRequest&) { return Reply::json(answer); });
    open("/accounting/bank-import");
    // A header without a description is accepted, so this text does reach the back end and the
    // disabled button follows from the answer, not from the parser.
    app.tester.enterText(byFieldLabel("Bank statement CSV"), "date,amount\n2026-01-01,5");
    app.tester.tap(byText("Validate & preview"));
    app.waitFor("Valid rows");
    EXPECT_FALSE(app.tester.isEnabled(byText("Commit import"))) << answer.dump();
    app.tester.tap(byText("Back"));
    app.settle();
    EXPECT_EQ(text(), "date,amount\n2026-01-01,5");
    app.router().pop();
    settle();
  }
}

// Two clicks in one frame, then a press while the request runs: one preview
// and one commit, and Back waits while the commit runs.
TEST_F(BankImportTest, PreviewAndCommitRunOnceForADoubleClickAndAPressWhileTheyRun) {
  bool released = false;
  // Builds a handler whose reply is held back until released turns true, which keeps the request
  // running for as long as the test needs. The answer is copied into the handler because the
  // parameter is gone by the time a request arrives; released is shared by reference, so one flag
  // steers both routes.
  const auto held = [&](json answer) {
    return [&, answer](const RecordedRequest&) { return Reply::json(answer).until([&] { return released; }); };
  };
  app.server.on("POST", "/api/v1/accounting/import/bank/preview",
                held({{"valid_count", 2}, {"preview", json::array()}}));
  app.server.on("POST", "/api/v1/accounting/import/bank", held({{"created", 2}}));
  open("/accounting/bank-import");
  const std::pair<const char*, const char*> steps[] = {{"Validate & preview", "/accounting/import/bank/preview"},
                                                       {"Commit import", "/accounting/import/bank"}};
  for (const auto& [button, path] : steps) {
    SCOPED_TRACE(button);
    // The first step leaves the flag true. Without this reset the commit would be answered at
    // once, and the presses below would not meet a running request.
    released = false;
    app.tester.tapTwice(byText(button));
    // The next press has to come after the request has gone out, or it would not test the busy
    // state.
    app.waitUntil([&] { return app.requestsTo("POST", path) == 1; });
    app.tester.tapWhileBusy(byText(button));
    if (app.tester.exists(byText("Back"))) app.tester.tapWhileBusy(byText("Back"));
    released = true;
    // This compares pointers, not text. It works because path refers to the array's own element,
    // so the two are equal in the first step and differ in the second.
    app.waitFor(path == steps[0].second ? "Valid rows" : "Imported 2 draft journal entries");
    // Counted after the reply has arrived, so a press that was queued and sent late would show up
    // too.
    EXPECT_EQ(app.requestsTo("POST", path), 1u);
  }
}

// Forty bad lines: the first few are listed with "and N more", the button
// stays inside the window, and an edit clears the list of the old text.
TEST_F(BankImportTest, ManyBadLinesKeepTheButtonReachableAndAnEditClearsThem) {
  app.tester.setWindowSize({1280, 900});
  std::string statement = "date,description,amount\n";
  for (int i = 0; i < 40; ++i) statement += "2026-01-01,Sale,x\n";
  open("/accounting/bank-import");
  app.tester.enterText(byFieldLabel("Bank statement CSV"), statement);
  app.tester.tap(byText("Validate & preview"));
  app.waitFor("and 35 more");
  EXPECT_TRUE(app.tester.exists(byText("Line 2 has an amount that is not a number")));
  EXPECT_FALSE(app.tester.exists(byText("Line 7 has an amount that is not a number")));
  app.tester.scrollUntilVisible(byText("Validate & preview"), engine::byKind(engine::PrimitiveKind::Scroll));
  const auto button = app.tester.rectOf(byText("Validate & preview"));
  // The button's lower edge may not pass the window height of 900 set above.
  EXPECT_LE(button.y + button.height, 900);
  app.tester.enterText(byFieldLabel("Bank statement CSV"), kBankImportSample);
  app.settle();
  EXPECT_FALSE(app.tester.exists(byText("Line 2 has an amount that is not a number")));
  EXPECT_FALSE(app.tester.exists(byText("and 35 more")));
  EXPECT_EQ(app.requestsTo("POST", "/accounting/import/bank/preview"), 0u);
}

TEST_F(BankImportTest, AFailedPreviewOrCommitShowsWhy) {
  open("/accounting/bank-import");
  // Set once the page has been opened, so that the single failure falls on the preview.
  app.server.failNext(1, 500);
  app.tester.tap(byText("Validate & preview"));
  app.settle();
  // The button has to become usable again after the failure, since the next press repeats the
  // preview with the same text.
  app.tester.pumpUntil([&] { return app.tester.isEnabled(byText("Validate & preview")); }, std::chrono::seconds(5));
  EXPECT_FALSE(app.tester.exists(byText("Valid rows")));
  app.tester.tap(byText("Validate & preview"));
  app.waitFor("Valid rows");
  app.server.on("POST", "/api/v1/accounting/import/bank", [](const RecordedRequest&) {
    return Reply::json({{"detail", "Import failed"}}, 500);
  });
  app.tester.tap(byText("Commit import"));
  app.waitFor("Import failed");
  // A failed commit leaves the preview in place, so the rows need not be validated again.
  EXPECT_TRUE(app.tester.exists(byText("Valid rows")));
}

}  // namespace
}  // namespace hub::accounting::testing
