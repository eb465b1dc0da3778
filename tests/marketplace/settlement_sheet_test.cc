// The settlement record sheet, opened from the order detail by the seller,
// against the fake back end: its texts and prefill, the tolerances of a
// partial amount, the proof link, the receipt upload, and what the buyer
// then owes.

#include <gtest/gtest.h>

#include "core/config/app_config.h"
#include "features/marketplace_orders/data/order_record.h"
#include "tests/farms/farm_test_support.h"
#include "tests/marketplace/marketplace_fixture.h"

namespace hub::marketplace {
namespace {

using engine::byFieldLabel;
using engine::byText;
using marketplace_orders::isProofUrl;
using marketplace_orders::kProofUrlRefusal;
using marketplace_orders::Settlement;
using marketplace_orders::settlementAmountRefusal;
using marketplace_orders::settlementAmountText;
using nlohmann::json;
using testing::MarketplaceBackend;

// Runs the app against a fake back end that holds the orders and records the requests. A test
// seeds order 42, signs in, opens the sheet from the order page and acts on it by visible text and
// field label. It then checks what the screen shows, which settlement requests were sent, and
// sometimes the order the back end now stores. The order has to be seeded before the page is
// opened, since the page shows what the back end holds. The last test calls the amount and link
// rules directly, without the app.
constexpr std::int64_t kPayingBuyer = 5, kPaidSeller = 7;

// The back end is built on the app, so app has to be declared first: members are constructed in
// this order and destroyed in reverse. Each instance starts with its own app and an empty request
// record.
struct SettlementSheet {
  testsupport::AppHarness app{"farmer"};
  MarketplaceBackend backend{app};

  // Leaves the app with the sheet open for an order of the given total and paid amount. It
  // replaces the whole order list, so tests can reach this order as orders[0]. The payment status
  // follows from paid: anything above zero is "partial", even when it exceeds the total.
  void open(double total, double paid, json extra = json::object()) {
    json o = {{"id", 42},
              {"order_number", "ORD-42"},
              {"status", "confirmed"},
              {"payment_status", paid > 0 ? "partial" : "pending"},
              {"buyer_id", kPayingBuyer},
              {"seller_id", kPaidSeller},
              {"total_amount", total},
              {"amount_paid", paid}};
    o.update(extra);
    backend.orders = {o};
    backend.signInAs(kPaidSeller, "farmer");
    app.go("/marketplace/orders/42");
    app.waitForText("Record payment received");
    app.tester.tap(byText("Record payment received"));
    // "Full balance" is text of the sheet itself, so waiting for it makes sure that the sheet is
    // open before a test touches its fields.
    app.waitFor("Full balance");
  }
  // Enters an amount and presses Record without waiting for the outcome, because the caller may
  // expect either a save or a refusal. The amount field belongs to the partial choice, hence the
  // settle before typing.
  void partial(const std::string& amount) {
    app.tester.tap(byText("Partial"));
    app.settle();
    app.tester.enterText(byFieldLabel("Amount received (MWK)"), amount);
    app.tester.tap(byText("Record partial payment"));
  }
  // The number of requests matters as much as their content: empty proves that a refusal stayed on
  // the client, and one proves that nothing was sent twice.
  std::vector<testsupport::RecordedRequest> settlements() { return app.sent("PUT", "/orders/42/settlement"); }
};

TEST(SettlementSheet, TheFullBalanceOfWhatIsLeftIsSentAsPaid) {
  SettlementSheet s;
  s.open(1000, 400);
  EXPECT_TRUE(s.app.tester.exists(byText("ORD-42")));
  EXPECT_TRUE(s.app.tester.exists(byText("400 of 1000 MWK received")));
  EXPECT_TRUE(s.app.tester.exists(byText("600 MWK balance remaining · Quorvel does not process buyer payments")));
  s.app.tester.select(byFieldLabel("Payment method"), "Mobile money");
  s.app.tester.enterText(byFieldLabel("Reference (optional)"), "  TX-9 ");
  s.app.tester.enterText(byFieldLabel("Notes (optional)"), "   ");
  s.app.tester.tap(byText("Record full payment"));
  s.app.waitFor("Settlement recorded");
  ASSERT_EQ(s.settlements().size(), 1u);
  // The whole body is compared, so this also shows that the blank notes and the empty proof link
  // leave no key behind. The reference arrives trimmed, and the method goes out as its code, not
  // its label.
  EXPECT_EQ(s.settlements()[0].json(), json({{"amount", 600.0},
                                             {"payment_status", "paid"},
                                             {"payment_method", "mobile_money"},
                                             {"payment_reference", "TX-9"}}));
  s.app.waitForText("paid");
  EXPECT_FALSE(s.app.tester.exists(byText("Record payment received")));
}

// 100.7 − 0.35 is 100.35000000000001 in binary: the remainder is exact, on
// the sheet, on the wire and in what the buyer is told is due.
TEST(SettlementSheet, TheRemainderIsExactOnTheWireAndForTheBuyer) {
  SettlementSheet s;
  s.open(100.7, 0.35);
  EXPECT_TRUE(s.app.tester.exists(byText("100.35 MWK balance remaining · Quorvel does not process buyer payments")));
  s.app.tester.tap(byText("Record full payment"));
  s.app.waitFor("Settlement recorded");
  ASSERT_EQ(s.settlements().size(), 1u);
  // The raw text is searched, and the comma after the number matters: 100.35000000000001 would not
  // match.
  EXPECT_NE(s.settlements()[0].body.find(R"("amount":100.35,)"), std::string::npos) << s.settlements()[0].body;

  // A second app shows the buyer's side of a different order, which is seeded by hand because open
  // signs in as the seller. 1500.6 − 500.2 leaves 1000.40, written with two decimals.
  SettlementSheet due;
  due.backend.orders = {{{"id", 42},
                         {"status", "confirmed"},
                         {"payment_status", "partial"},
                         {"buyer_id", kPayingBuyer},
                         {"seller_id", kPaidSeller},
                         {"total_amount", 1500.6},
                         {"amount_paid", 500.2}}};
  due.backend.signInAs(kPayingBuyer, "customer");
  due.app.go("/marketplace/orders/42");
  due.app.waitFor("Amount due to farmer");
  EXPECT_TRUE(due.app.tester.exists(byText("1000.40 MWK")));
}

TEST(SettlementSheet, APartialAmountWithinACentOfTheRemainderSettlesIt) {
  struct Case {
    std::string amount;
    std::optional<std::string> status;  // none: refused with `message`
    std::string message;
  };
  // 600 is left of 1000 after 400. 600.005 and 599.995 are half a cent off and settle the order;
  // 599.98 is two cents short and stays partial; 600.02 is two cents over and is refused. 1e37 is
  // a number, but gets its own message rather than the one about the balance.
  const Case cases[] = {
      {"600.005", "paid", ""},
      {"599.995", "paid", ""},
      {"599.98", "partial", ""},
      {"600.02", std::nullopt, "Amount exceeds remaining balance (600 MWK)"},
      {"0", std::nullopt, "Enter a valid payment amount"},
      {"-3", std::nullopt, "Enter a valid payment amount"},
      {"abc", std::nullopt, "Enter a valid payment amount"},
      {"1e37", std::nullopt, "Amount is too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    // A new sheet for each case, so that an earlier case's payment or request cannot count towards
    // this one.
    SettlementSheet s;
    s.open(1000, 400);
    s.partial(c.amount);
    if (c.status) {
      s.app.waitFor("Settlement recorded");
      ASSERT_EQ(s.settlements().size(), 1u);
      EXPECT_EQ(s.settlements()[0].json()["payment_status"], *c.status);
    } else {
      s.app.waitFor(c.message);
      EXPECT_TRUE(s.settlements().empty());
      EXPECT_TRUE(s.app.tester.exists(byText("Record partial payment")));  // the sheet stays open
    }
  }
}

TEST(SettlementSheet, ARemainderWithCentsIsPrefilledSoThatPartialAcceptsIt) {
  SettlementSheet s;
  // 2000.6 − 500 leaves 1500.6. The field is filled with "1500.60", and pressing Record without
  // editing it has to count as the full remainder, so the status sent is "paid" although Partial
  // was chosen.
  s.open(2000.6, 500);
  EXPECT_TRUE(s.app.tester.exists(byText("1500.60 MWK balance remaining · Quorvel does not process buyer payments")));
  s.app.tester.tap(byText("Partial"));
  s.app.settle();
  EXPECT_EQ(s.app.tester.fieldText(byFieldLabel("Amount received (MWK)")), "1500.60");
  EXPECT_TRUE(s.app.tester.exists(byText("Remaining: 1500.60 MWK")));
  s.app.tester.tap(byText("Record partial payment"));
  s.app.waitFor("Settlement recorded");
  ASSERT_EQ(s.settlements().size(), 1u);
  EXPECT_DOUBLE_EQ(s.settlements()[0].json()["amount"].get<double>(), 1500.6);
  EXPECT_EQ(s.settlements()[0].json()["payment_status"], "paid");
}

TEST(SettlementSheet, WithNothingLeftToRecordTheButtonStaysOff) {
  // One order has a total of zero, the other is overpaid by 200; both must read as paid in full
  // instead of showing a zero or negative balance. open marks the overpaid one "partial", and its
  // page still offers the record button.
  for (auto [total, paid] : {std::pair{0.0, 0.0}, std::pair{500.0, 700.0}}) {
    SCOPED_TRACE(total);
    SettlementSheet s;
    s.open(total, paid);
    EXPECT_TRUE(s.app.tester.exists(byText("Paid in full · Quorvel does not process buyer payments")));
    // With a total of zero, a general hint is expected where other orders show how much of the
    // total was received.
    if (total == 0) {
      EXPECT_TRUE(s.app.tester.exists(byText("Log how the buyer paid you outside the app.")));
    }
    EXPECT_FALSE(s.app.tester.isEnabled(byText("Record full payment")));
    s.app.tester.tap(byText("Cancel"));
    s.app.settle();
    EXPECT_FALSE(s.app.tester.exists(byText("Full balance")));
    EXPECT_TRUE(s.settlements().empty());
  }
}

TEST(SettlementSheet, OnlyAWebLinkIsTakenAsProofAndAnUploadFillsIt) {
  SettlementSheet s;
  s.open(1000, 0);
  // The refusals cover a foreign scheme, a local file, a bare file name and a web scheme with no
  // host after it. The check runs when Record is pressed, and no request may go out.
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "receipt.png", "https://"}) {
    SCOPED_TRACE(link);
    s.app.tester.enterText(byFieldLabel("Proof URL (optional)"), link);
    s.app.tester.tap(byText("Record full payment"));
    s.app.waitFor(kProofUrlRefusal);
  }
  EXPECT_TRUE(s.settlements().empty());

  farms_test::FileSelector files;
  // The file to be picked is set before the upload button is tapped, as the tap is what asks for
  // it.
  files.picks = {farms_test::writeFile(farms_test::scratchFolder("receipts"), "r.png", farms_test::pngBytes())};
  s.backend.uploadAnswer = [](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"url", "https://cdn.example/r.png"}});
  };
  s.app.tester.tap(byText("Upload receipt photo"));
  s.app.waitForRequests("POST", "/upload/image");
  // The field still holds the last refused link, so this wait also shows that the upload replaces
  // what was typed.
  s.app.waitUntil(
      [&] { return s.app.tester.fieldText(byFieldLabel("Proof URL (optional)")) == "https://cdn.example/r.png"; });
  s.app.tester.tap(byText("Record full payment"));
  s.app.waitFor("Settlement recorded");
  EXPECT_EQ(s.settlements()[0].json()["settlement_proof_url"], "https://cdn.example/r.png");
}

// The server answers the stored receipt's path: the proof is its full link,
// which the sheet accepts and sends.
TEST(SettlementSheet, AnUploadedReceiptsPathIsSentAsItsFullLink) {
  SettlementSheet s;
  s.open(1000, 0);
  farms_test::FileSelector files;
  files.picks = {farms_test::writeFile(farms_test::scratchFolder("receipts"), "r.png", farms_test::pngBytes())};
  s.app.tester.tap(byText("Upload receipt photo"));
  const std::string link = *AppConfig::resolveImageUrl("/media/p1.png");
  // Guards the comparison below: if the path resolved to itself, the test could pass without a
  // full link ever being sent.
  ASSERT_TRUE(link.starts_with("http"));
  s.app.waitUntil([&] { return s.app.tester.fieldText(byFieldLabel("Proof URL (optional)")) == link; });
  s.app.tester.tap(byText("Record full payment"));
  s.app.waitFor("Settlement recorded");
  ASSERT_EQ(s.settlements().size(), 1u);
  EXPECT_EQ(s.settlements()[0].json()["settlement_proof_url"], link);
}

// While the receipt uploads, Record waits (so the proof link is not lost)
// and the sheet stays; two clicks on Record in one frame and a press while it
// runs record once.
TEST(SettlementSheet, RecordWaitsForTheUploadAndRunsOnce) {
  SettlementSheet s;
  s.open(1000, 0);
  farms_test::FileSelector files;
  files.picks = {farms_test::writeFile(farms_test::scratchFolder("receipts"), "r.png", farms_test::pngBytes())};
  bool uploaded = false;
  // The reply is held back until uploaded turns true, which keeps the upload running for as long
  // as the test needs. The flag is captured by reference, so changing the local variable releases
  // the reply.
  s.backend.uploadAnswer = [&](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"url", "https://cdn.example/r.png"}}).until([&] { return uploaded; });
  };
  s.app.tester.tap(byText("Upload receipt photo"));
  s.app.waitForRequests("POST", "/upload/image");
  EXPECT_FALSE(s.app.tester.isEnabled(byText("Record full payment")));
  // Record, Escape and Cancel are each tried during the upload. Afterwards the sheet must still be
  // open and nothing sent.
  s.app.tester.tapWhileBusy(byText("Record full payment"));
  s.app.tester.key("Escape");
  s.app.tester.tapWhileBusy(byText("Cancel"));
  s.app.settle();
  EXPECT_TRUE(s.app.tester.exists(byText("Full balance")));
  EXPECT_TRUE(s.settlements().empty());
  uploaded = true;
  s.app.waitUntil(
      [&] { return s.app.tester.fieldText(byFieldLabel("Proof URL (optional)")) == "https://cdn.example/r.png"; });
  s.app.tester.tapTwice(byText("Record full payment"));
  s.app.tester.tapWhileBusy(byText("Record full payment"));
  s.app.waitFor("Settlement recorded");
  // Settling before the count gives a second request time to show up; counting straight after the
  // message could miss it.
  s.app.settle();
  ASSERT_EQ(s.settlements().size(), 1u);
  EXPECT_EQ(s.settlements()[0].json()["settlement_proof_url"], "https://cdn.example/r.png");
}

TEST(SettlementSheet, AFailedUploadOrSaveKeepsTheSheetAndItsInput) {
  SettlementSheet s;
  s.open(1000, 0);
  farms_test::FileSelector files;
  files.picks = {farms_test::writeFile(farms_test::scratchFolder("receipts"), "r.png", farms_test::pngBytes())};
  // One upload fails. The upload button must come back enabled afterwards, so that the seller can
  // try again without reopening the sheet.
  s.backend.failUploads = 1;
  s.app.tester.tap(byText("Upload receipt photo"));
  s.app.waitForContaining("Failed to upload file");
  EXPECT_TRUE(s.app.tester.isEnabled(byText("Upload receipt photo")));

  s.app.tester.enterText(byFieldLabel("Reference (optional)"), "TX-1");
  // The order changes in the back end while the sheet is open, so the refusal comes from the
  // server and not from a check in the form. The typed reference has to survive it.
  s.backend.orders[0]["seller_id"] = 99;  // no longer this seller's: refused
  s.app.tester.tap(byText("Record full payment"));
  s.app.waitFor("Not your order");
  EXPECT_EQ(s.app.tester.fieldText(byFieldLabel("Reference (optional)")), "TX-1");
  EXPECT_TRUE(s.app.tester.isEnabled(byText("Record full payment")));
}

TEST(SettlementSheet, APartPaymentLeavesTheBuyerTheRestAndTheRemainderSettlesTheOrder) {
  SettlementSheet s;
  s.open(1000, 0);
  s.partial("600");
  s.app.waitFor("Settlement recorded");
  EXPECT_EQ(s.backend.orders[0]["payment_status"], "partial");

  s.backend.signInAs(kPayingBuyer, "customer");
  // Going to the list first leaves the order page, so that the next step opens it anew for the
  // user who has just signed in. The same detour follows each change of user below.
  s.app.go("/marketplace/orders");
  s.app.go("/marketplace/orders/42");
  s.app.waitFor("Amount due to farmer");
  EXPECT_TRUE(s.app.tester.exists(byText("400 MWK")));

  s.backend.signInAs(kPaidSeller, "farmer");
  s.app.go("/marketplace/orders");
  s.app.go("/marketplace/orders/42");
  s.app.waitForText("Record payment received");
  s.app.tester.tap(byText("Record payment received"));
  // 1000 − 600 leaves 400. The sheet works this out from the stored order, so the full payment now
  // sends the rest and not the total.
  s.app.waitFor("400 MWK balance remaining · Quorvel does not process buyer payments");
  s.app.tester.tap(byText("Record full payment"));
  s.app.waitFor("Settlement recorded");
  EXPECT_EQ(s.backend.orders[0]["payment_status"], "paid");
  // The back end adds payments up: 600 + 400 gives 1000, which turns the status to "paid".
  EXPECT_EQ(s.backend.orders[0]["amount_paid"], 1000.0);

  s.backend.signInAs(kPayingBuyer, "customer");
  s.app.go("/marketplace/orders");
  s.app.go("/marketplace/orders/42");
  // Waiting for other text on the page first gives the check below its meaning: on a page still
  // loading, the amount due would be absent anyway.
  s.app.waitForText("Order Status");
  EXPECT_FALSE(s.app.tester.exists(byText("Amount due to farmer")));
}

TEST(SettlementRules, AmountTextsAndRefusals) {
  const auto amount = [](const char* text) { return *DecimalAmount::parse(text); };
  EXPECT_EQ(settlementAmountText(amount("600")), "600");
  EXPECT_EQ(settlementAmountText(amount("1500.6")), "1500.60");
  // Rounding to cents comes before the choice of format: 599.999 becomes 600.00, which is whole
  // and so loses its decimals.
  EXPECT_EQ(settlementAmountText(amount("599.999")), "600");
  EXPECT_EQ(settlementAmountRefusal("abc", amount("10")), std::optional<std::string>("Enter a valid payment amount"));
  EXPECT_EQ(settlementAmountRefusal("1e37", amount("10")), std::optional<std::string>("Amount is too large"));
  // No value means that the amount is accepted. Exactly one cent over still passes, so the
  // tolerance includes its limit.
  EXPECT_EQ(settlementAmountRefusal("10.01", amount("10")), std::nullopt);
  EXPECT_EQ(settlementAmountRefusal("1500.6", amount("1500.6")), std::nullopt);
  // The scheme is matched without regard to case.
  for (const char* good : {"http://x.example/r.png", "HTTPS://cdn.example/a?b=1"})
    EXPECT_TRUE(isProofUrl(good)) << good;
  for (const char* bad : {"", "ftp://x", "javascript:alert(1)", "http:///x", "https://a b", "data:image/png,AA"})
    EXPECT_FALSE(isProofUrl(bad)) << bad;
}

}  // namespace
}  // namespace hub::marketplace
