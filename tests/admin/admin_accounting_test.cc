// The accounting oversight against the console's fake back end: the row's
// texts and their fall-backs, the revoke button only for a JSON true share,
// and a revoke that asks first and is sent once.

#include <gtest/gtest.h>

#include <atomic>

#include "tests/admin/review_backend.h"

using namespace engine;
using namespace hub;
using hub::admin::testing::AdminApp;
using hub::admin::testing::invoiceSummary;
using hub::admin::testing::ReviewBackend;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// The back end is built over the app, so app must stay declared first: members are initialised in
// that order and destroyed in reverse. Tests fill in the invoices and replies before open(), which
// sends the list request.
struct AccountingScreen {
  AccountingScreen() : backend(app) {}
  void open() {
    app.go("/admin/accounting");
    // Waiting for the request comes first, as settling alone could finish before the page has
    // asked for anything.
    app.waitForRequests("GET", "/admin/accounting/invoices");
    app.settle();
  }
  std::vector<RecordedRequest> revokes(int id) {
    return app.sent("POST", "/admin/accounting/invoices/" + std::to_string(id) + "/revoke-share");
  }

  AdminApp app;
  ReviewBackend backend;
};

TEST(AdminAccounting, TheRowSaysWhatTheInvoiceHas) {
  AccountingScreen screen;
  // Without its number, farmer name and currency, this row must fall back to "Invoice", "Farmer
  // #7" and MWK.
  json bare = invoiceSummary(1, false);
  for (const char* key : {"invoice_number", "farmer_name", "currency"}) bare.erase(key);
  json textShare = invoiceSummary(2, false);
  // A string that reads "true" is not a JSON boolean, so this row must not offer the button.
  textShare["has_public_share"] = "true";
  screen.backend.invoices = {bare, textShare, invoiceSummary(3, true)};
  screen.open();
  EXPECT_EQ(screen.app.sent("GET", "/admin/accounting/invoices")[0].queryParam("page_size"), "20");
  screen.app.tester.expectText("Invoice");
  screen.app.tester.expectText("Farmer #7 \u00b7 sent \u00b7 12500 MWK");
  screen.app.tester.expectText("Ama \u00b7 sent \u00b7 12500 MWK");
  // Only the JSON true offers the button.
  EXPECT_EQ(screen.app.tester.count(byTooltip("Revoke public link")), 1);
}

TEST(AdminAccounting, ARevokeAsksFirstIsSentOnceAndTheRowLosesTheButton) {
  AccountingScreen screen;
  std::atomic<bool> release{false};
  screen.backend.invoices = {invoiceSummary(3, true)};
  screen.open();
  screen.app.tester.tap(byTooltip("Revoke public link"));
  screen.app.settle();
  screen.app.tester.expectText("The customer link for this invoice will stop working.");
  screen.app.tester.tap(byText("Cancel"));
  screen.app.settle();
  // Cancelling the question must leave the server without any revoke request.
  EXPECT_TRUE(screen.revokes(3).empty());

  // An empty function lets a request through at once, so the list still loads. A POST is held
  // until release turns true, which keeps the revoke in flight for the second tap.
  screen.backend.hold = [&](const std::string& method, const RecordedRequest&) -> std::function<bool()> {
    if (method != "POST") return nullptr;
    return [&] { return release.load(); };
  };
  screen.app.tester.tap(byTooltip("Revoke public link"));
  screen.app.settle();
  screen.app.tester.tap(byText("Revoke"));
  // The second tap counts as a repeat only once the first revoke has reached the server, so this
  // wait has to come before it.
  screen.app.waitForRequests("POST", "/admin/accounting/invoices/3/revoke-share");
  screen.app.tester.tapWhileBusy(byTooltip("Revoke public link"));
  release = true;
  screen.app.waitFor("Share revoked");
  EXPECT_EQ(screen.revokes(3).size(), 1u);
  // The button goes but the row stays, as the invoice number below confirms.
  screen.app.waitUntil([&] { return !screen.app.tester.exists(byTooltip("Revoke public link")); });
  screen.app.tester.expectText("INV-3");
}

TEST(AdminAccounting, EmptyAndFailedRevoke) {
  {
    AccountingScreen screen;
    screen.open();
    screen.app.tester.expectText("No invoices");
    screen.app.tester.expectText("Farmer invoices appear here for platform review");
  }
  AccountingScreen screen;
  screen.backend.invoices = {invoiceSummary(3, true)};
  // Only the POST is answered with the 404; nullopt leaves other requests to the back end's usual
  // answer. The page must show the server's own detail text.
  screen.backend.reply = [](const std::string& method, const RecordedRequest&) -> std::optional<Reply> {
    if (method == "POST") return Reply::json({{"detail", "Share not found"}}, 404);
    return std::nullopt;
  };
  screen.open();
  screen.app.tester.tap(byTooltip("Revoke public link"));
  screen.app.settle();
  screen.app.tester.tap(byText("Revoke"));
  screen.app.waitFor("Share not found");
  // The share still exists after a failed revoke, so the button has to remain for another try.
  EXPECT_TRUE(screen.app.tester.exists(byTooltip("Revoke public link")));
}

}  // namespace
