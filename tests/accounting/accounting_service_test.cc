// The accounting service's requests, against the fake back end: what each
// method sends, and the answers it refuses.

#include "features/accounting/data/accounting_service.h"

#include <gtest/gtest.h>

#include "core/config/app_config.h"
#include "engine/async/main_loop.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/time_zone_scope.h"

namespace hub::accounting {
namespace {

using nlohmann::json;
using testsupport::Reply;

// Each test installs replies on the fake server under the full /api/v1 path, runs service calls to
// completion, then looks up the recorded request by its path without that prefix and compares the
// query, the body or the returned value. The fixture owns the harness, so replies and the request
// log last for one test, and a reply set again for the same route serves the calls after it.
// Amounts are written as text and parsed here, where the result is dereferenced at once, so the
// text has to be a valid amount. The share link test needs no server.
DecimalAmount amount(const char* text) { return *DecimalAmount::parse(text); }

class AccountingServiceTest : public ::testing::Test {
 protected:
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<AccountingService> service() { return app.container().read(accountingServiceProvider); }
  // Drives the main loop until the task is done and hands back its result. A failure inside the
  // service comes out of this call as an exception, which the refusal tests below depend on.
  template <typename T>
  T run(engine::Task<T> task) {
    return engine::runUntilComplete(std::move(task));
  }
  void run(engine::Task<void> task) { engine::runUntilComplete(std::move(task)); }
  // Takes the newest request for the route, so a test can call a method twice and check each call
  // straight after making it. If nothing was sent, the check fails and an empty request is
  // returned, which keeps back() off an empty list.
  testsupport::RecordedRequest last(const std::string& method, const std::string& path) {
    auto sent = app.sent(method, path);
    EXPECT_FALSE(sent.empty()) << method << " " << path;
    return sent.empty() ? testsupport::RecordedRequest{} : sent.back();
  }
};

TEST_F(AccountingServiceTest, SendsQueriesOnlyForWhatIsGiven) {
  app.server.onJson("GET", "/api/v1/accounting/contacts", json::array());
  app.server.onJson("GET", "/api/v1/accounting/reports/profit-and-loss", json::object());
  run(service()->getContacts());
  EXPECT_EQ(last("GET", "/accounting/contacts").query, "");
  run(service()->getContacts("vendor"));
  EXPECT_EQ(last("GET", "/accounting/contacts").queryParams,
            (std::vector<std::pair<std::string, std::string>>{{"contact_type", "vendor"}}));
  run(service()->getProfitAndLoss());
  EXPECT_EQ(last("GET", "/accounting/reports/profit-and-loss").query, "");
  // Only the end of the period is given: the missing start leaves no key behind, and the end goes
  // out as a plain day without a time.
  run(service()->getProfitAndLoss(std::nullopt, platform::DateTime::local(2026, 3, 31)));
  EXPECT_EQ(last("GET", "/accounting/reports/profit-and-loss").queryParams,
            (std::vector<std::pair<std::string, std::string>>{{"date_to", "2026-03-31"}}));
}

TEST_F(AccountingServiceTest, BodiesCarryTheirKeys) {
  app.server.on("POST", "/api/v1/accounting/journal-entries", [](const auto&) { return Reply::json({}, 201); });
  app.server.onJson("POST", "/api/v1/accounting/invoices/from-lead/9", json{{"id", 1}});
  app.server.onJson("POST", "/api/v1/accounting/invoices/4/send", json{{"email_sent", false}});
  // Payments are answered with an empty body, so these calls pass only if the service does not
  // insist on JSON in the reply.
  app.server.on("PUT", "/api/v1/accounting/bills/6/record-payment", [](const auto&) { return Reply::text(""); });
  app.server.on("PUT", "/api/v1/accounting/invoices/6/record-payment", [](const auto&) { return Reply::text(""); });
  app.server.onJson("POST", "/api/v1/accounting/tax-codes", json{{"id", 1}});

  const json lines = json::array({{{"account_id", 1}, {"debit", 100.0}, {"credit", 0.0}}});
  run(service()->createJournalEntry(platform::DateTime::local(2026, 1, 5), lines, std::nullopt, true));
  const json entry = last("POST", "/accounting/journal-entries").json();
  // A missing memo is sent as null here, while the from-lead request below leaves its missing
  // values out. Comparing the whole object tells the two apart.
  EXPECT_EQ(entry, (json{{"entry_date", "2026-01-05"}, {"memo", nullptr}, {"lines", lines}, {"post", true}}));

  run(service()->createInvoiceFromLead(9, std::nullopt, lines, std::nullopt));
  EXPECT_EQ(last("POST", "/accounting/invoices/from-lead/9").json(), (json{{"lines", lines}}));

  run(service()->sendInvoice(4));
  // The caller passed no flag, yet the body states it as false.
  EXPECT_EQ(last("POST", "/accounting/invoices/4/send").json(), (json{{"send_email_to_client", false}}));

  run(service()->recordBillPayment(6));
  // Without an amount or a method the body is empty, not an empty JSON object. The invoice payment
  // below gives both and sends the amount as a number.
  EXPECT_EQ(last("PUT", "/accounting/bills/6/record-payment").body, "");
  run(service()->recordInvoicePayment(6, "cash", amount("250.5")));
  EXPECT_EQ(last("PUT", "/accounting/invoices/6/record-payment").json(),
            (json{{"amount", 250.5}, {"payment_method", "cash"}}));

  run(service()->createTaxCode("VAT", "Value added tax", amount("16.5")));
  // Compared as raw text, so the order of the keys and the unquoted 16.5 count too.
  EXPECT_EQ(last("POST", "/accounting/tax-codes").body,
            R"({"code":"VAT","name":"Value added tax","rate_percent":16.5})");
}

TEST_F(AccountingServiceTest, QueryOnlyPostsSendNoBody) {
  app.server.onJson("POST", "/api/v1/accounting/reconciliations", json{{"id", 5}});
  app.server.on("POST", "/api/v1/accounting/reconciliations/5/match", [](const auto&) { return Reply::text(""); });
  run(service()->createReconciliation(3, platform::DateTime::local(2026, 3, 5), amount("1500")));
  auto created = last("POST", "/accounting/reconciliations");
  EXPECT_EQ(created.body, "");
  // The balance parsed from "1500" is written as 1500.0, and the pairs are compared in the order
  // they were sent.
  EXPECT_EQ(created.queryParams,
            (std::vector<std::pair<std::string, std::string>>{
                {"account_id", "3"}, {"statement_end_date", "2026-03-05"}, {"ending_balance", "1500.0"}}));
  run(service()->matchReconciliation(5, 12));
  auto matched = last("POST", "/accounting/reconciliations/5/match");
  EXPECT_EQ(matched.body, "");
  EXPECT_EQ(matched.queryParam("journal_entry_id"), "12");
}

TEST_F(AccountingServiceTest, CalendarDaysAreTheLocalDate) {
  app.server.on("POST", "/api/v1/accounting/journal-entries", [](const auto&) { return Reply::json({}, 201); });
  // POSIX zone strings count hours west of Greenwich, so EET-2 is two hours ahead of UTC and EST5
  // five behind. Under EST5, 23:30 on 5 March is already 04:30 on 6 March in UTC, so a date taken
  // from UTC would fail there.
  for (const char* zone : {"EET-2", "EST5"}) {
    testsupport::TimeZoneScope scope(zone);
    run(service()->createJournalEntry(platform::DateTime::local(2026, 3, 5, 23, 30), json::array(), "m", false));
    EXPECT_EQ(last("POST", "/accounting/journal-entries").json()["entry_date"], "2026-03-05") << zone;
  }
}

TEST_F(AccountingServiceTest, PdfDownloadsMustBePdfs) {
  // The cases mark the boundary: the five bytes %PDF- are enough with nothing after them, while
  // %PD and an empty body are refused even when labelled application/pdf.
  struct Case {
    std::string body;
    std::string contentType;
    bool passes;
  } cases[] = {
      {"%PDF-1.7 rest", "application/pdf", true},
      {"%PDF-", "application/pdf", true},
      {"%PD", "application/pdf", false},
      {"", "application/pdf", false},
      {"<html><body>Sign in</body></html>", "text/html", false},
  };
  for (const auto& c : cases) {
    app.server.on("GET", "/api/v1/accounting/invoices/8/pdf",
                  [c](const auto&) { return Reply::bytes(c.body, c.contentType); });
    if (c.passes) {
      EXPECT_EQ(run(service()->downloadInvoicePdf(8)).size(), c.body.size()) << c.body;
      continue;
    }
    // Caught by hand so that the message can be compared as well: a short, an empty and an HTML
    // body all give the same text.
    try {
      run(service()->downloadInvoicePdf(8));
      ADD_FAILURE() << "accepted " << c.body;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), kInvalidPdfMessage);
    }
  }
  app.server.on("GET", "/api/v1/accounting/reports/trial-balance/export",
                [](const auto&) { return Reply::bytes("", "text/csv"); });
  // The PDF check does not reach the CSV export, where an empty file is returned as it came.
  EXPECT_TRUE(run(service()->downloadTrialBalanceCsv()).empty());
}

TEST_F(AccountingServiceTest, WrongShapesRaise) {
  // All three replies are valid JSON of the wrong shape: a list for the dashboard, numbers in
  // place of accounts, and an object where a list of tax codes belongs.
  app.server.onJson("GET", "/api/v1/accounting/dashboard", json::array());
  app.server.onJson("GET", "/api/v1/accounting/accounts", json::array({1, 2}));
  app.server.onJson("GET", "/api/v1/accounting/tax-codes", json::object());
  EXPECT_ANY_THROW(run(service()->getAccountingDashboard()));
  EXPECT_ANY_THROW(run(service()->getAccounts()));
  EXPECT_ANY_THROW(run(service()->getTaxCodes()));
}

TEST_F(AccountingServiceTest, BrandingPreviewIsTextWhateverItsType) {
  app.server.on("GET", "/api/v1/accounting/invoice-branding/preview",
                [](const auto&) { return Reply::bytes(R"({"not":"html"})", "application/json"); });
  EXPECT_EQ(run(service()->getInvoiceBrandingPreviewHtml("classic", "#112233", "#445566")), R"({"not":"html"})");
  // The caller gives three values; the service adds format=html itself.
  EXPECT_EQ(last("GET", "/accounting/invoice-branding/preview").queryParams,
            (std::vector<std::pair<std::string, std::string>>{{"template_id", "classic"},
                                                              {"primary_color", "#112233"},
                                                              {"secondary_color", "#445566"},
                                                              {"format", "html"}}));
}

TEST(PublicInvoiceShareUrl, EncodesTheTokenAsOneSegment) {
  const std::string base = AppConfig::publicWebBaseUrl();
  EXPECT_EQ(base, AppConfig::productionBaseUrl());
  EXPECT_EQ(AccountingService::publicInvoiceShareUrl("abc123"), base + "/invoices/abc123");
  // Left as they are, the slash would start another path segment and the question mark would start
  // the query.
  EXPECT_EQ(AccountingService::publicInvoiceShareUrl("a/b?c"), base + "/invoices/a%2Fb%3Fc");
  // Percent-encoding does not change dots, and URL resolution drops "." and ".." segments, so such
  // a token could not survive in a link. These and the empty token give no link at all.
  for (const char* bad : {"", ".", ".."}) EXPECT_FALSE(AccountingService::publicInvoiceShareUrl(bad)) << bad;
}

}  // namespace
}  // namespace hub::accounting
