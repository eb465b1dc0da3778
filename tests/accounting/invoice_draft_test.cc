// The invoice editor's model: exact totals, the number rule, which lines are
// sent and how, the request body and a stored invoice read back.

#include <gtest/gtest.h>

#include "features/accounting/data/accounting_service.h"
#include "features/invoicing/domain/invoice_draft.h"

namespace hub::invoicing {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Checks the invoice draft without any user interface: texts go into its fields as a user would
// type them, and the computed amounts, the problems reported and the JSON to be sent are read
// back. The total, line and payload tests mostly fill a draft through addLine, which takes a
// LineInput, and compare formatted text or dumped JSON, so rounding, key order and number form
// count too. The last test goes the other way, from stored JSON into the fields. Each draft is
// local to its test; where one is hydrated twice, the second document must replace what the first
// one left.
struct LineInput {
  // The numbers are texts because the draft keeps what was typed; that lets a case hand in an
  // empty or unreadable value as easily as a good one.
  const char* quantity = "1";
  const char* unitPrice = "";
  const char* discount = "0";
  const char* discountType = "percent";
  // No value means the line has no tax code. An empty string is a separate input, and the payload
  // leaves the key out for it as well.
  std::optional<std::string> taxCode = std::nullopt;
};

void addLine(InvoiceDraft& draft, const LineInput& in, bool first) {
  if (!first) draft.lines.push_back(std::make_unique<InvoiceLineDraft>());
  InvoiceLineDraft& line = *draft.lines.back();
  line.quantity.setText(in.quantity);
  line.unitPrice.setText(in.unitPrice);
  line.discountValue.setText(in.discount);
  line.discountType = in.discountType;
  line.taxCode = in.taxCode;
}

// The half percent in the rate is what brings tax to half a cent: 2469.00 at 16.5 % is 407.385.
const json kVat = {{"code", "VAT"}, {"name", "Value added tax"}, {"rate_percent", 16.5}};

// Line totals come first, then the subtotal, the invoice discount, the tax and the grand total.
// Tax is taken on the line totals before the invoice discount: 270.00 gives 44.55 tax and, at 10
// %, 27.00 discount, so 270.00 - 27.00 + 44.55 = 287.55. Discounts stop at the amount they apply
// to, and a negative amount gets none. A subtotal of -100.00 still gives a grand total of 0.00.
TEST(InvoiceDraftTotals, FollowTheRulesInExactDecimals) {
  struct Case {
    const char* name;
    std::vector<LineInput> lines;
    const char* invoiceDiscountType;
    const char* invoiceDiscount;
    // Searched in list order by exact code: with VAT at 10 in front of VAT at 16.5, a line of 100
    // is taxed 10.00. A code that isn't found, "vat" included, adds no tax and is no error.
    std::vector<json> taxCodes;
    const char* line;  // the first line's total
    // The sum over the lines in exact decimals: 270 + 0.1 + 0.2 is 270.30, and a fixed discount of
    // 0.3 brings it back to 270.00.
    const char* subtotal;
    const char* discount;  // as the discount row shows it
    const char* tax;
    const char* total;
  } cases[] = {
      {"percent",
       {{"2", "150", "10"}},
       "percent",
       "0",
       {},
       "270.00 MWK",
       "270.00 MWK",
       "-0.00 MWK",
       "0.00 MWK",
       "270.00 MWK"},
      {"fixed above the gross",
       {{"2", "150", "400", "fixed"}},
       "percent",
       "0",
       {},
       "0.00 MWK",
       "0.00 MWK",
       "-0.00 MWK",
       "0.00 MWK",
       "0.00 MWK"},
      {"percent above 100",
       {{"2", "150", "150"}},
       "percent",
       "0",
       {},
       "0.00 MWK",
       "0.00 MWK",
       "-0.00 MWK",
       "0.00 MWK",
       "0.00 MWK"},
      {"negative gross takes no discount",
       {{"-1", "100", "10"}},
       "percent",
       "10",
       {},
       "-100.00 MWK",
       "-100.00 MWK",
       "-0.00 MWK",
       "0.00 MWK",
       "0.00 MWK"},
      {"tax before the invoice discount",
       {{"1", "270", "0", "percent", "VAT"}},
       "percent",
       "10",
       {kVat},
       "270.00 MWK",
       "270.00 MWK",
       "-27.00 MWK",
       "44.55 MWK",
       "287.55 MWK"},
      {"fixed invoice discount capped",
       {{"1", "300", "0", "percent", "VAT"}},
       "fixed",
       "500",
       {kVat},
       "300.00 MWK",
       "300.00 MWK",
       "-300.00 MWK",
       "49.50 MWK",
       "49.50 MWK"},
      {"exact money",
       {{"2", "1500.50", "0", "percent", "VAT"}},
       "percent",
       "0",
       {kVat},
       "3001.00 MWK",
       "3001.00 MWK",
       "-0.00 MWK",
       "495.17 MWK",
       "3496.17 MWK"},
      {"half a cent rounds away from zero",
       {{"2", "1234.50", "0", "percent", "VAT"}},
       "percent",
       "0",
       {kVat},
       "2469.00 MWK",
       "2469.00 MWK",
       "-0.00 MWK",
       "407.39 MWK",
       "2876.39 MWK"},
      {"a code not in the list",
       {{"1", "100", "0", "percent", "GST"}},
       "percent",
       "0",
       {kVat},
       "100.00 MWK",
       "100.00 MWK",
       "-0.00 MWK",
       "0.00 MWK",
       "100.00 MWK"},
      {"codes compare exactly",
       {{"1", "100", "0", "percent", "vat"}},
       "percent",
       "0",
       {kVat},
       "100.00 MWK",
       "100.00 MWK",
       "-0.00 MWK",
       "0.00 MWK",
       "100.00 MWK"},
      {"a rate sent as text",
       {{"1", "100", "0", "percent", "VAT"}},
       "percent",
       "0",
       {{{"code", "VAT"}, {"rate_percent", "16.5"}}},
       "100.00 MWK",
       "100.00 MWK",
       "-0.00 MWK",
       "16.50 MWK",
       "116.50 MWK"},
      {"the first code of a name decides",
       {{"1", "100", "0", "percent", "VAT"}},
       "percent",
       "0",
       {{{"code", "VAT"}, {"rate_percent", 10}}, kVat},
       "100.00 MWK",
       "100.00 MWK",
       "-0.00 MWK",
       "10.00 MWK",
       "110.00 MWK"},
      {"a subtotal of two lines",
       {{"2", "150", "10"}, {"1", "0.1"}, {"1", "0.2"}},
       "fixed",
       "0.3",
       {},
       "270.00 MWK",
       "270.30 MWK",
       "-0.30 MWK",
       "0.00 MWK",
       "270.00 MWK"},
      {"an emptied quantity counts 1",
       {{"", "100"}},
       "percent",
       "0",
       {},
       "100.00 MWK",
       "100.00 MWK",
       "-0.00 MWK",
       "0.00 MWK",
       "100.00 MWK"},
      {"beyond the exact range", {{"1e30", "1e30"}}, "percent", "0", {}, "—", "—", "-—", "—", "—"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InvoiceDraft draft;
    // Index 0 goes into the line the draft was created with; appending it instead would leave a
    // blank line at lines[0], the one whose total is checked below.
    for (size_t i = 0; i < c.lines.size(); ++i) addLine(draft, c.lines[i], i == 0);
    draft.invoiceDiscountType = c.invoiceDiscountType;
    draft.invoiceDiscount.setText(c.invoiceDiscount);
    draft.taxCodes = c.taxCodes;
    // An amount beyond the exact range is formatted as a dash instead of a number. Quantity 1e30
    // times price 1e30 does this, and the dash carries on into the subtotal, discount, tax and
    // total.
    EXPECT_EQ(invoiceAmountText(draft.lineNet(*draft.lines[0])), c.line);
    EXPECT_EQ(invoiceAmountText(draft.subtotal()), c.subtotal);
    // The minus sign is put in front of the formatted text whatever the amount, hence "-0.00 MWK"
    // for no discount and "-—" for one that can't be computed.
    EXPECT_EQ("-" + invoiceAmountText(draft.discountAmount()), c.discount);
    EXPECT_EQ(invoiceAmountText(draft.taxTotal()), c.tax);
    EXPECT_EQ(invoiceAmountText(draft.grandTotal()), c.total);
  }
}

// Blanks around a number are ignored and a sign, a bare decimal point and an exponent are
// accepted. A comma, inner blanks, hex, trailing letters and the names of non-finite values make
// the whole text unreadable; no leading part is taken, so "12a" is not 12.
TEST(InvoiceNumbers, OneRuleForEveryText) {
  struct Case {
    const char* text;
    std::optional<std::string> value;
  } cases[] = {
      {"2", "2"},
      {" 2.50 ", "2.5"},
      {".5", "0.5"},
      {"5.", "5"},
      {"-1", "-1"},
      {"+3", "3"},
      {"1e3", "1000"},
      {"2.5E-1", "0.25"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"1,5", std::nullopt},
      {"1 000", std::nullopt},
      {"Infinity", std::nullopt},
      {"-Infinity", std::nullopt},
      {"NaN", std::nullopt},
      {"0x1A", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto read = readInvoiceNumber(c.text);
    // Must be an ASSERT: the expected value is dereferenced below whenever a number was read,
    // which is only defined if both sides have one.
    ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
    if (read) {
      // The exact text is normalized, so " 2.50 " comes back as "2.5", ".5" as "0.5" and "2.5E-1"
      // as "0.25".
      EXPECT_EQ(read->exactText(), *c.value) << c.text;
    }
  }
}

TEST(InvoiceDraftLines, TextsThatAreNotNumbersAreReported) {
  InvoiceDraft draft;
  addLine(draft, {"2", "abc", "0"}, true);
  addLine(draft, {"", "", "1,5"}, false);
  addLine(draft, {"Infinity", "100", ""}, false);
  draft.invoiceDiscount.setText("1.2.3");
  // Line positions count from 0 here and the entries follow line order, with the invoice discount
  // last and without a position. The empty quantity, price and discount among these lines are not
  // reported.
  EXPECT_EQ(
      draft.unreadableNumbers(),
      (std::vector<UnreadableNumber>{{0, "unit price"}, {1, "discount"}, {2, "quantity"}, {std::nullopt, "discount"}}));
  // Emptied texts are absent, not wrong.
  InvoiceDraft blank;
  addLine(blank, {"", "", ""}, true);
  EXPECT_TRUE(blank.unreadableNumbers().empty());
}

// The defaults used for the displayed amounts have to be the ones put into the payload, or the
// customer would be billed something other than what the editor showed.
TEST(InvoiceDraftLines, WhatIsSentMatchesWhatIsShown) {
  InvoiceDraft draft;
  draft.lines[0]->description.setText(" Eggs ");
  draft.lines[0]->quantity.setText("");
  draft.lines[0]->unitPrice.setText("100");
  EXPECT_EQ(invoiceAmountText(draft.lineNet(*draft.lines[0])), "100.00 MWK");
  // Comparing the dump instead of parsed values also fixes the key order and the number form. The
  // emptied quantity goes out as 1.0, matching the 100.00 shown, and the description is trimmed.
  EXPECT_EQ(draft.buildLinePayload(true).dump(),
            R"([{"description":"Eggs","quantity":1.0,"unit_price":100.0,"discount_type":"percent",)"
            R"("discount_value":0.0,"discount_percent":0.0}])");

  InvoiceDraft untouched;
  EXPECT_FALSE(untouched.lineHasContent(*untouched.lines[0]));
  // Even with true, which keeps lines that have no description, a line nobody touched is dropped.
  EXPECT_EQ(untouched.buildLinePayload(true), ordered_json::array());

  // Positions count every line, the skipped ones too.
  InvoiceDraft second;
  addLine(second, {"2", "", "0"}, false);
  const auto draftLines = second.buildLinePayload(true);
  ASSERT_EQ(draftLines.size(), 1u);
  // The name is made from the line's position in the editor, not in the array: one line is sent,
  // yet it is "Item 2". With false, the same line is left out.
  EXPECT_EQ(draftLines[0]["description"], "Item 2");
  EXPECT_EQ(draftLines[0]["quantity"], 2.0);
  EXPECT_EQ(second.buildLinePayload(false), ordered_json::array());
}

// For a percent discount, discount_value and discount_percent carry the same number; for a fixed
// one the percent is 0. An emptied discount is sent as 0.0.
TEST(InvoiceDraftLines, DiscountsAndTaxCodesAsSent) {
  struct Case {
    LineInput line;
    const char* json;
  } cases[] = {
      {{"1", "500", "40", "fixed"},
       R"({"description":"Feed","quantity":1.0,"unit_price":500.0,"discount_type":"fixed","discount_value":40.0,"discount_percent":0})"},
      {{"1", "500", "12.5", "percent", "VAT"},
       R"({"description":"Feed","quantity":1.0,"unit_price":500.0,"discount_type":"percent","discount_value":12.5,"discount_percent":12.5,"tax_code":"VAT"})"},
      {{"1e3", "0.1", "", "percent", ""},
       R"({"description":"Feed","quantity":1000.0,"unit_price":0.1,"discount_type":"percent","discount_value":0.0,"discount_percent":0.0})"},
  };
  for (const auto& c : cases) {
    InvoiceDraft draft;
    addLine(draft, c.line, true);
    draft.lines[0]->description.setText("Feed");
    EXPECT_EQ(draft.lines[0]->toJson().dump(), c.json);
  }
  InvoiceDraft fixed;
  addLine(fixed, {"1", "500", "40", "fixed"}, true);
  // JSON values 0 and 0.0 compare equal, so the type is asked for to tell the integer from a
  // floating-point zero.
  EXPECT_TRUE(fixed.lines[0]->toJson()["discount_percent"].is_number_integer());
}

TEST(InvoiceDraftPayload, TheBodyKeysInOrder) {
  InvoiceDraft draft;
  // The hour must not reach the request; only the local day, 2026-03-01, is sent.
  draft.issueDate = platform::DateTime::local(2026, 3, 1, 10);
  // A missing due date is sent as the issue date, not as null.
  draft.dueDate.reset();
  draft.contactId = 12;
  draft.farmId = 3;
  draft.showFarmName = false;
  draft.templateId = "modern_band";
  draft.lines[0]->description.setText("Eggs");
  draft.lines[0]->unitPrice.setText("100");
  // Blanks only, which the payload turns into null, while the reference below is just trimmed.
  draft.notes.setText("  ");
  draft.reference.setText(" PO-7 ");
  draft.paymentInstructions.setText("Cash accepted.");
  draft.paymentMethodKeys = {"bank:1", "cash"};
  draft.invoiceDiscountType = "fixed";
  draft.invoiceDiscount.setText("20");
  draft.collectionLocation.setText(" Gate 2 ");
  draft.collectionStatus = "pending_pickup";
  draft.emailClient = true;

  const ordered_json sent = draft.payload(true, true);
  std::vector<std::string> keys;
  // An ordered_json keeps insertion order, so walking it gives the keys as payload() wrote them.
  for (const auto& item : sent.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"contact_id", "farm_id", "show_farm_logo", "show_farm_name", "template_id",
                                            "issue_date", "due_date", "lines", "notes", "reference",
                                            "payment_instructions", "payment_method_keys", "discount_type",
                                            "discount_value", "discount_percent", "collection_status",
                                            "collection_location", "mark_sent", "send_email_to_client"}));
  EXPECT_EQ(sent["issue_date"], "2026-03-01");
  EXPECT_EQ(sent["due_date"], "2026-03-01");
  EXPECT_TRUE(sent["notes"].is_null());
  EXPECT_EQ(sent["reference"], "PO-7");
  EXPECT_EQ(sent["payment_method_keys"], ordered_json({"bank:1", "cash"}));
  EXPECT_EQ(sent["discount_percent"], 0);
  EXPECT_EQ(sent["collection_location"], "Gate 2");
  EXPECT_EQ(sent["show_farm_name"], false);
  EXPECT_EQ(sent["send_email_to_client"], true);
  // Without an address to send to, no e-mail is asked for.
  EXPECT_EQ(draft.payload(true, false)["send_email_to_client"], false);

  // A quote has no collection; no farm, no farm flags; no methods, no key.
  InvoiceDraft quote;
  quote.documentType = "quote";
  const ordered_json body = quote.payload(false, false);
  for (const char* absent :
       {"farm_id", "show_farm_logo", "payment_method_keys", "collection_status", "collection_location"})
    EXPECT_FALSE(body.contains(absent)) << absent;
  EXPECT_TRUE(body["contact_id"].is_null());
  EXPECT_TRUE(body["template_id"].is_null());
  // A new draft is due 14 days after its issue date.
  EXPECT_EQ(body["due_date"], accounting::localDayText(quote.issueDate.addDays(14)));
  // The 19 keys above less the five just checked and show_farm_name, which the loop does not name.
  EXPECT_EQ(body.size(), 13u);
}

// Reading is lenient: discount types match in any letter case, numbers may arrive as text, and an
// unreadable due date is left empty. An entry that is no object still takes up a line, with
// default values, so the positions of the others hold.
TEST(InvoiceDraftHydrate, AStoredInvoiceOpensAsItWasSent) {
  InvoiceDraft draft;
  draft.hydrate(json::parse(R"({
    "status": "draft", "invoice_number": "INV-0009", "contact_id": 4, "show_farm_logo": false,
    "issue_date": "2026-02-03", "due_date": "not a date", "notes": "Thanks", "payment_instructions": "  Cash accepted. ",
    "discount_type": "Fixed", "discount_percent": 5,
    "lines": [
      {"description": "Feed", "quantity": 3, "unit_price": 2500, "discount_type": "FIXED", "discount_percent": 10},
      {"quantity": 2.0, "unit_price": 2.5, "discount_percent": 12.5, "tax_code": "VAT"},
      {"quantity": "7", "discount_type": "percent"},
      "not a line"
    ]})"));
  ASSERT_EQ(draft.lines.size(), 4u);
  struct Expected {
    const char* description;
    // Shows how the number was stored: an integer 3 gives "3", while 2.0 keeps its decimal and
    // gives "2.0".
    const char* quantity;
    const char* unitPrice;
    // A fixed discount does not fall back to the stored percent. The first line has type FIXED, a
    // percent of 10 and no discount_value, so it reads "0", not "10".
    const char* discount;
    const char* type;
    std::optional<std::string> taxCode;
  } expected[] = {
      {"Feed", "3", "2500", "0", "fixed", std::nullopt},
      {"", "2.0", "2.5", "12.5", "percent", "VAT"},
      {"", "7", "0", "0", "percent", std::nullopt},
      {"", "1", "0", "0", "percent", std::nullopt},
  };
  for (size_t i = 0; i < 4; ++i) {
    const auto& line = *draft.lines[i];
    EXPECT_EQ(line.description.text(), expected[i].description) << i;
    EXPECT_EQ(line.quantity.text(), expected[i].quantity) << i;
    EXPECT_EQ(line.unitPrice.text(), expected[i].unitPrice) << i;
    EXPECT_EQ(line.discountValue.text(), expected[i].discount) << i;
    EXPECT_EQ(line.discountType, expected[i].type) << i;
    EXPECT_EQ(line.taxCode, expected[i].taxCode) << i;
  }
  EXPECT_EQ(draft.invoiceDiscountType, "fixed");
  // Same rule for the invoice: the type is fixed and no discount_value is stored, so the percent
  // of 5 is not used as an amount.
  EXPECT_EQ(draft.invoiceDiscount.text(), "0");
  EXPECT_EQ(draft.documentType, "invoice");
  EXPECT_EQ(draft.contactId, 4);
  EXPECT_FALSE(draft.showFarmLogo);
  // Not in the stored record, so it is on; the logo flag above is off because false was stored.
  EXPECT_TRUE(draft.showFarmName);
  EXPECT_FALSE(draft.dueDate);
  EXPECT_EQ(accounting::localDayText(draft.issueDate), "2026-02-03");
  EXPECT_EQ(draft.paymentInstructions.text(), "Cash accepted.");

  // No lines: one blank line; the invoice discount from its percent.
  draft.hydrate(json::parse(R"({"lines": null, "discount_percent": 7.5})"));
  // The four lines and the fixed discount type of the first document must be gone: hydrating
  // replaces the draft's state and does not add to it.
  ASSERT_EQ(draft.lines.size(), 1u);
  EXPECT_FALSE(draft.lineHasContent(*draft.lines[0]));
  EXPECT_EQ(draft.invoiceDiscountType, "percent");
  EXPECT_EQ(draft.invoiceDiscount.text(), "7.5");
}

}  // namespace
}  // namespace hub::invoicing
