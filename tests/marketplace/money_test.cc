// Money as each screen shows and sends it: exact, rounded to cents only where
// a row is shown, and rows that add up to the total beside them.

#include <gtest/gtest.h>

#include <functional>

#include "features/invoicing/domain/invoice_draft.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace_orders/data/order_record.h"
#include "features/marketplace_orders/presentation/pages/cart_page.h"
#include "platform/json/json_values.h"

namespace hub::marketplace {
namespace {

using nlohmann::json;

// The text must be a valid number: parse returns an optional that is dereferenced unchecked.
DecimalAmount amount(const char* text) { return *DecimalAmount::parse(text); }

CartItem line(std::int64_t seller, double quantity, const char* price) {
  return CartItem{.productId = seller * 10 + static_cast<std::int64_t>(quantity),
                  .productName = "Eggs",
                  .pricePerUnit = amount(price),
                  .unit = "kg",
                  .quantity = quantity,
                  .sellerId = seller,
                  .sellerName = "Seller"};
}

// The invoice's four rows, and whether the first three add up to the last.
std::vector<std::string> invoiceRows(const char* price, const char* discountPercent, const json& taxCode) {
  // A new draft already has one line, which is filled in place. Its quantity is left at the
  // default, so the subtotal equals the unit price given.
  invoicing::InvoiceDraft draft;
  draft.lines.front()->unitPrice.setText(price);
  // The line holds the code alone; the draft finds the rate through taxCodes, so both must be set.
  draft.lines.front()->taxCode = platform::stringAt(taxCode, "code");
  draft.taxCodes = {taxCode};
  draft.invoiceDiscount.setText(discountPercent);
  const auto sub = *draft.subtotal(), discount = *draft.discountAmount(), tax = *draft.taxTotal();
  const auto total = *draft.grandTotal();
  // Rounds to cents and parses the text back, so the sum is checked on the figures a reader sees
  // and not on hidden further digits.
  const auto shown = [](const DecimalAmount& a) { return amount(a.fixed(2).c_str()); };
  const bool addsUp = shown(sub) - shown(discount) + shown(tax) == shown(total);
  return {invoicing::invoiceAmountText(sub), "-" + invoicing::invoiceAmountText(discount),
          invoicing::invoiceAmountText(tax), invoicing::invoiceAmountText(total),
          addsUp ? "adds up" : "does not add up"};
}

TEST(Money, ShownAmountsAreExactAndAddUp) {
  struct Case {
    const char* name;
    std::function<std::vector<std::string>()> shown;
    std::vector<std::string> expected;
  } cases[] = {
      {"cart line 1.21 × 3.5",
       [] {
         const CartLines lines = {line(8, 3.5, "1.21")};
         return std::vector<std::string>{lines[0].lineAmount().fixed(2),
                                         marketplace_orders::cartMoney(linesTotal(lines))};
       },
       {"4.24", "4.24 MWK"}},
      {"amount due 1500.6 − 500.2",
       [] {
         // The amounts arrive as JSON floats but are subtracted as decimals: 1500.6 − 500.2 is
         // 1000.4, padded to two places.
         const auto order = marketplace_orders::Order::fromJson(
             {{"id", 1}, {"total_amount", 1500.6}, {"amount_paid", 500.2}, {"payment_status", "partial"}});
         return std::vector<std::string>{marketplace_orders::settlementAmountText(order.balanceDue())};
       },
       {"1000.40"}},
      {"settlement remainder 100.7 − 0.35, sent whole",
       [] {
         // The same decimal is both paid and owed, so the status is "paid". dump() would expose
         // any stray binary digits in the amount sent.
         const DecimalAmount left = amount("100.7") - amount("0.35");
         const auto body = marketplace_orders::Settlement{.amount = left, .balanceDue = left}.toJson();
         return std::vector<std::string>{marketplace_orders::settlementAmountText(left), body["amount"].dump(),
                                         body["payment_status"].get<std::string>()};
       },
       {"100.35", "100.35", "paid"}},
      {"two rows of half a cent",
       [] {
         // Both rows come to 0.005 and show 0.01. The total has to add the rounded rows, giving
         // 0.02; summing first would give 0.010 and show 0.01 beneath two rows of 0.01.
         const CartLines lines = {line(8, 1, "0.005"), line(8, 2, "0.0025")};
         return std::vector<std::string>{lines[0].lineAmount().fixed(2), lines[1].lineAmount().fixed(2),
                                         marketplace_orders::cartMoney(linesTotal(lines))};
       },
       {"0.01", "0.01", "0.02 MWK"}},
      {"2 × 3500 + 2.15 kg × 4200.50 beside another seller",
       [] {
         // 2.15 × 4200.50 is 9031.075, rounded to 9031.08; with 7000 that makes 16031.08, and the
         // other seller's 52500 brings it to 68531.08. Rounding per line keeps the sellers'
         // subtotals equal to the cart total.
         const CartLines first = {line(8, 2, "3500"), line(8, 2.15, "4200.50")}, second = {line(9, 15, "3500")};
         CartLines all = first;
         all.insert(all.end(), second.begin(), second.end());
         const auto subtotal = linesTotal(first), other = linesTotal(second), total = linesTotal(all);
         return std::vector<std::string>{first[1].lineAmount().fixed(2), subtotal.fixed(2), total.fixed(2),
                                         subtotal + other == total ? "adds up" : "does not add up"};
       },
       {"9031.08", "16031.08", "68531.08", "adds up"}},
      {"invoice 1000.10 less 3 % plus 16.5 % VAT",
       [] {
         // The discount is 30.003, shown as 30.00, and the tax is taken on the full subtotal:
         // 165.0165, shown as 165.02. The total follows the rounded rows, 1000.10 − 30.00 + 165.02
         // = 1135.12, where the unrounded sum 1135.1135 would show 1135.11.
         return invoiceRows("1000.10", "3", {{"code", "VAT"}, {"rate_percent", 16.5}});
       },
       {"1000.10 MWK", "-30.00 MWK", "165.02 MWK", "1135.12 MWK", "adds up"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shown(), c.expected) << c.name;
}

}  // namespace
}  // namespace hub::marketplace
