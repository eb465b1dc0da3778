// Records the books' pages show, read from answers with keys missing, null,
// or sent as text where a number was expected.

#include <gtest/gtest.h>

#include "features/accounting/data/reconciliation_records.h"
#include "features/invoicing/data/invoice_record.h"

namespace hub {
namespace {

using nlohmann::json;

// A null key falls back like a missing one, but an empty invoice number is kept: the title is then
// empty, while the file name uses the id. The pickup note is the customer note, else the
// collection detail ("Gate 2"), else a fixed sentence.
TEST(InvoiceRecordRead, MissingAndNullKeysFallBackAsTheDetailShowsThem) {
  struct Case {
    json invoice;
    std::string title, due, pickupNote, firstPayment, pdf;
    bool awaitingPickup;
  } cases[] = {
      {json::object(), "Invoice", "on receipt", "Payment received. Pending pickup.", "", "invoice-9.pdf", false},
      {{{"document_type", "quote"}, {"due_date", nullptr}, {"invoice_number", nullptr}},
       "Quote",
       "on receipt",
       "Payment received. Pending pickup.",
       "",
       "invoice-9.pdf",
       false},
      {{{"invoice_number", "INV-7"},
        {"due_date", "2026-02-01"},
        {"fulfillment", {{"state", "awaiting_pickup"}, {"customer_note", nullptr}, {"collection_detail", "Gate 2"}}},
        {"payments",
         {{{"amount", "250.50"}, {"paid_at", "2026-01-05"}}, {{"amount", 100}, {"payment_method", "cash"}}}}},
       "INV-7",
       "2026-02-01",
       "Gate 2",
       "250.50 · 2026-01-05",
       "invoice-INV-7.pdf",
       true},
      {{{"invoice_number", ""}, {"fulfillment", {{"state", "awaiting_pickup"}, {"customer_note", "Call first"}}}},
       "",
       "on receipt",
       "Call first",
       "",
       "invoice-9.pdf",
       true},
  };
  for (const auto& c : cases) {
    const auto record = invoicing::InvoiceRecord::fromJson(c.invoice);
    EXPECT_EQ(record.title(), c.title) << c.invoice;
    EXPECT_EQ(record.dueText, c.due) << c.invoice;
    EXPECT_EQ(record.awaitingPickup, c.awaitingPickup) << c.invoice;
    EXPECT_EQ(record.pickupNote, c.pickupNote) << c.invoice;
    // Amount and subtitle are joined so that one text covers both. The amount sent as "250.50"
    // keeps its last zero, and the subtitle is the payment's date.
    EXPECT_EQ(record.payments.empty() ? "" : record.payments[0].amountText + " · " + record.payments[0].subtitle,
              c.firstPayment.empty() ? "" : c.firstPayment)
        << c.invoice;
    // The 9 is the invoice's id, used in the file name when there is no number: "invoice-9.pdf"
    // against "invoice-INV-7.pdf".
    EXPECT_EQ(record.pdfFileName(9), c.pdf) << c.invoice;
  }
  // A figure beyond the exact range refuses the record as it is read.
  EXPECT_ANY_THROW(invoicing::InvoiceRecord::fromJson({{"amount_paid", 1e30}}));
}

// A record whose id came as text is still shown, but it has no id to select it by.
TEST(ReconciliationRecords, OnlyIntegerIdsSelectAndOnlyAssetAccountsAreOffered) {
  EXPECT_EQ(accounting::ReconciliationSession::fromJson({{"id", 7}, {"statement_end_date", "2026-01-31"}}).id, 7);
  const auto textId = accounting::ReconciliationSession::fromJson(
      {{"id", "7"}, {"status", "open"}, {"ending_balance", 1500.5}, {"statement_end_date", nullptr}});
  EXPECT_EQ(textId.id, std::nullopt);
  // The text id still appears in the title, and the null date leaves its separator behind.
  EXPECT_EQ(textId.title, "Rec #7 · ");
  EXPECT_EQ(textId.subtitle, "open · balance 1500.5");
  EXPECT_EQ(accounting::ReconciliationEntry::fromJson({{"id", 3}, {"entry_number", nullptr}}).title, "Entry #3");

  struct Case {
    json account;
    // No label means that the account isn't offered at all. That happens for an id sent as text, a
    // missing type, and "Asset" with a capital, as the type is compared exactly.
    std::optional<std::string> label;
  } cases[] = {
      {{{"id", 1}, {"account_type", "asset"}, {"code", "1000"}, {"name", "Cash"}}, "1000 Cash"},
      {{{"id", 1}, {"account_type", "asset"}, {"code", 1000}}, "1000 "},
      {{{"id", "1"}, {"account_type", "asset"}}, std::nullopt},
      {{{"id", 2}, {"account_type", "Asset"}}, std::nullopt},
      {{{"id", 2}}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Reading gives an optional choice, which is turned into an optional label so that one
    // comparison covers both outcomes. A numeric code reads as text, and a missing name leaves
    // "1000 " with its space.
    const auto choice = accounting::BankAccountChoice::fromJson(c.account);
    EXPECT_EQ(choice ? std::optional(choice->label) : std::nullopt, c.label) << c.account;
  }
}

}  // namespace
}  // namespace hub
