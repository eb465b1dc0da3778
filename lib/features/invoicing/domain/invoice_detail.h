#pragma once
// What the invoice detail shows of one invoice or quote record, computed
// from the record as the back end sends it. Paid and balance are exact
// (DecimalAmount), so that 100.03 - 100.02 is 0.01 and not a hair above it.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::invoicing {

// Above this balance an invoice is still open (collectible).
inline constexpr const char* kOpenThreshold = "0.01";

struct InvoiceFigures {
  bool quote = false;
  std::string status;  // "" when absent
  DecimalAmount paid;
  DecimalAmount balance;     // balance_due, else total - amount_paid
  bool open = false;         // balance above 0.01
  std::string discountType;  // lower case, "percent" when absent
  DecimalAmount discountValue;

  // Throws AmountOutOfRangeError for an amount beyond DecimalAmount's range.
  static InvoiceFigures of(const nlohmann::json& invoice);
  // "Paid in full" when settled with something paid, else "Void" or "Total".
  std::string lastRowLabel() const;
  bool isVoid() const { return status == "void"; }
};

// Throws AmountOutOfRangeError when an amount the detail page reads (its
// figures, a line's discount) is beyond DecimalAmount's range: the answer is
// refused when it arrives, not in a build.
void requireShownInvoiceAmounts(const nlohmann::json& invoice);

// A money amount shown by the page: whole when whole, else two decimals
// (600 → "600", 600.5 → "600.50", 0.4 → "0.40").
std::string invoiceMoneyText(const DecimalAmount& amount);
// A percentage in its shortest form, a whole one with one decimal ("10.0").
std::string invoicePercentText(const DecimalAmount& percent);
// " · 50 MWK off" / " · 10.0% off" for a line with a discount, else "".
std::string lineDiscountText(const nlohmann::json& line);
// "2 × 500 MWK", then " · tax VAT", then the discount.
std::string lineSubtitle(const nlohmann::json& line);

// The in-app route of the public invoice page for a share token, the token
// as one encoded path segment; none for an empty, "." or ".." token.
std::optional<std::string> publicInvoiceRoute(const std::string& shareToken);

// Where "Open invoice link" goes.
struct InvoiceLink {
  enum class Kind { unavailable, inApp, external, refused } kind = Kind::unavailable;
  std::string target;
};
InvoiceLink invoiceLinkOf(const nlohmann::json& invoice);

// One row of "How to pay".
struct PaymentMethodRowText {
  std::string kind;
  std::string tag;  // "" for cash
  std::string line;
};
// The methods that are objects and not empty, with their lines.
std::vector<PaymentMethodRowText> paymentMethodRows(const nlohmann::json& methods);
std::string paymentMethodDetailLine(const nlohmann::json& method);

}  // namespace hub::invoicing
