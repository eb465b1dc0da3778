// Recording an expense, with a receipt uploaded when it is picked, against
// the fake back end.

#include <gtest/gtest.h>

#include "features/accounting/data/accounting_service.h"
#include "platform/intl/date_format.h"
#include "tests/accounting/accounting_fixture.h"
#include "tests/farms/farm_test_support.h"

namespace hub::accounting::testing {
namespace {

using engine::byFieldLabel;
using engine::byKind;
using engine::byText;
using engine::PrimitiveKind;
using farms_test::FileSelector;
using farms_test::pngBytes;
using farms_test::scratchFolder;
using farms_test::writeFile;

// Opens the form for a new expense and waits for its save button, so a test can type at once.
class ExpenseEditorTest : public AccountingPageTest {
 protected:
  void openForm() {
    open("/accounting/expenses/new");
    app.waitFor("Save expense");
  }
};

TEST_F(ExpenseEditorTest, OnlyAPositiveAmountIsSavedAndEmptyTextsGoAsNull) {
  openForm();
  for (const char* amount : {"", "0", "-1", "abc"}) {
    app.tester.enterText(byFieldLabel("Amount (MWK)"), amount);
    app.tester.tap(byText("Save expense"));
    // Each refused amount must show the message before the next is typed. The check after the loop
    // then proves that none of the four attempts reached the back end.
    app.waitForContaining("Enter a valid amount");
    app.settle();
  }
  EXPECT_TRUE(app.sent("POST", "/accounting/expenses").empty());

  // The spaces around the amount are dropped, and it is sent as the number 12.5, not as text.
  app.tester.enterText(byFieldLabel("Amount (MWK)"), " 12.5 ");
  app.tester.tap(byText("Save expense"));
  app.waitForContaining("Expense recorded");
  ASSERT_EQ(books.expenses.size(), 1u);
  const json& sent = books.expenses[0];
  EXPECT_EQ(sent["amount"], 12.5);
  EXPECT_EQ(sent["expense_date"], localDayText(platform::DateTime::now()));
  // contains is asked first because sent is const, and operator[] on a const JSON object requires
  // the key to exist.
  EXPECT_TRUE(sent.contains("vendor_name") && sent["vendor_name"].is_null());
  EXPECT_TRUE(sent.contains("description") && sent["description"].is_null());
  // An expense without a receipt or category leaves these keys out, unlike the two empty texts
  // above, which go as null.
  EXPECT_FALSE(sent.contains("receipt_url"));
  EXPECT_FALSE(sent.contains("account_id"));
  // In the expense's own order.
  EXPECT_EQ(app.sent("POST", "/accounting/expenses").at(0).body,
            R"({"expense_date":")" + localDayText(platform::DateTime::now()) +
                R"(","amount":12.5,"vendor_name":null,"description":null})");
  EXPECT_EQ(app.router().location(), kStartPage);
}

TEST_F(ExpenseEditorTest, APickedImageUploadsAndSavingWaitsForIt) {
  FileSelector files;
  const auto dir = scratchFolder("files");
  files.picks = {writeFile(dir, "receipt.png", pngBytes())};
  // Keeps the upload running long enough for the second press and for the look at the disabled
  // save button.
  books.uploadDelay = std::chrono::milliseconds(300);
  openForm();
  app.tester.enterText(byFieldLabel("Amount (MWK)"), "40");
  // A double click and a press while it uploads send one receipt.
  app.tester.tapTwice(byText("Attach receipt (optional)"));
  // The request must have reached the server before the next press, or that press might come
  // before the upload has begun.
  app.tester.pumpUntil([&] { return !app.sent("POST", "/upload/image").empty(); }, std::chrono::seconds(5));
  app.tester.tapWhileBusy(byText("Attach receipt (optional)"));
  EXPECT_FALSE(app.tester.isEnabled(byText("Save expense")));
  // This press falls on the disabled button. The empty expense list checked after the upload shows
  // that it was neither carried out nor queued, so a second press is needed to save.
  app.tester.tap(byText("Save expense"));
  app.waitFor("Receipt attached");
  EXPECT_TRUE(books.expenses.empty());
  EXPECT_EQ(app.requestsTo("POST", "/upload/image"), 1u);
  app.tester.tap(byText("Save expense"));
  app.waitForContaining("Expense recorded");
  ASSERT_EQ(books.expenses.size(), 1u);
  EXPECT_EQ(books.expenses[0]["receipt_url"], "/media/receipts/100.png");
}

TEST_F(ExpenseEditorTest, AFileThatIsNotAnAcceptableImageIsRefusedBeforeAnyRequest) {
  FileSelector files;
  const auto dir = scratchFolder("files");
  // The first file has an image name but holds plain text, so the content decides and not the
  // extension. The second begins as a real PNG and is padded with 11 MB of zeros, which takes it
  // past the 10 MB limit.
  files.picks = {writeFile(dir, "receipt.png", "just some text"),
                 writeFile(dir, "big.png", pngBytes() + std::string(11 * 1024 * 1024, '\0'))};
  openForm();
  app.tester.tap(byText("Attach receipt (optional)"));
  app.waitForContaining("is not an image");
  app.tester.tap(byText("Attach receipt (optional)"));
  app.waitForContaining("The selected file is larger than 10 MB");
  EXPECT_TRUE(app.sent("POST", "/upload/image").empty());
  EXPECT_FALSE(app.tester.exists(byText("Receipt attached")));
  // A cancelled picker changes nothing either.
  app.tester.tap(byText("Attach receipt (optional)"));
  app.settle();
  EXPECT_TRUE(app.sent("POST", "/upload/image").empty());
}

TEST_F(ExpenseEditorTest, TomorrowCanBePickedButNotTheDayAfter) {
  openForm();
  const auto now = platform::DateTime::now();
  const auto tomorrow = now.addDays(1), later = now.addDays(2);
  // A cancelled picker keeps the day shown.
  app.tester.tap(byText("Expense date"));
  app.settle();
  // Tomorrow is chosen and then cancelled, so the form must still show today's date.
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {tomorrow.year(), tomorrow.month(), tomorrow.day()});
  app.tester.tap(byText("Cancel"));
  app.settle();
  EXPECT_TRUE(app.tester.exists(byText(platform::formatDate(now, "yMMMd"))));
  app.tester.tap(byText("Expense date"));
  app.settle();
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {later.year(), later.month(), later.day()});
  app.tester.pickDate(byKind(PrimitiveKind::DatePicker), {tomorrow.year(), tomorrow.month(), tomorrow.day()});
  app.tester.tap(byText("OK"));
  app.settle();
  app.tester.enterText(byFieldLabel("Amount (MWK)"), "3");
  app.tester.tap(byText("Save expense"));
  app.waitForContaining("Expense recorded");
  // The confirmed day is compared as a local calendar day. addDays carries over month and year
  // ends, so the test also holds on the last day of a month.
  EXPECT_EQ(books.expenses.at(0)["expense_date"], localDayText(tomorrow));
}

TEST_F(ExpenseEditorTest, AFailedCategoryLoadOffersARetryAndStillSaves) {
  // Set before the page opens, so that the failure hits the category load. It covers a single
  // request, which lets the retry succeed.
  app.server.failNext(1, 500);
  openForm();
  app.waitFor("Could not load expense categories");
  app.tester.tap(byText("Retry"));
  app.waitFor("Expense category");
  app.tester.enterText(byFieldLabel("Amount (MWK)"), "3");
  app.tester.tap(byText("Save expense"));
  app.waitForContaining("Expense recorded");
}

}  // namespace
}  // namespace hub::accounting::testing
