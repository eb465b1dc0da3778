#pragma once
// The invoice editor's model: its lines (InvoiceLineDraft), the invoice
// discount, the tax codes, and the values of the request body; the amounts
// the editor previews while the user types, which lines are sent, the body of
// a save and how a stored invoice fills it again.
//
// The preview is computed in exact decimals (DecimalAmount), as the back end
// computes the stored totals: 2 × 1500.50 at 16.5 % shows tax 495.17 and
// total 3496.17, where binary doubles would show 3496.16. The invoice
// discount and the tax are rounded to cents (half away from zero) before the
// total, which is the subtotal as shown less the discount plus the tax, so
// the totals card's rows add up to its "Total due": 1000.10 less 3 % plus
// 16.5 % shows 1000.10 − 30.00 + 165.02 = 1135.12. Nothing computed is sent:
// only the inputs.
//
// Every number is read by one rule (readInvoiceNumber): blanks around it are
// ignored, the rest is a decimal number with an optional exponent; anything
// else ("", "abc", "1,5", "1 000", "Infinity", "NaN") is absent. So that the
// preview never contradicts what is sent, an absent quantity counts 1 in the
// line total (as it is sent and as the content test counts it), and the
// texts that hold something but not a number are reported
// (unreadableNumbers) so the editor can refuse to save them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "engine/ui/text_editing_controller.h"
#include "platform/intl/date_time.h"

namespace hub::invoicing {

inline constexpr const char* kPercentDiscount = "percent";
inline constexpr const char* kFixedDiscount = "fixed";

// A typed number; none ("absent") for anything that is not one.
std::optional<DecimalAmount> readInvoiceNumber(std::string_view text);

// An amount of the preview; none when it is beyond the exact range.
using InvoiceAmount = std::optional<DecimalAmount>;
// "1234.50 MWK"; "—" for an amount beyond the range.
std::string invoiceAmountText(const InvoiceAmount& amount);

// One editable line. Its four texts go with it.
struct InvoiceLineDraft {
  explicit InvoiceLineDraft(std::string discountType = kPercentDiscount,
                            std::optional<std::string> taxCode = std::nullopt)
      : discountType(std::move(discountType)), taxCode(std::move(taxCode)) {}
  InvoiceLineDraft(const InvoiceLineDraft&) = delete;
  InvoiceLineDraft& operator=(const InvoiceLineDraft&) = delete;

  engine::TextEditingController description;
  engine::TextEditingController quantity{"1"};
  engine::TextEditingController unitPrice;
  engine::TextEditingController discountValue{"0"};
  std::string discountType;  // "percent" or "fixed"
  std::optional<std::string> taxCode;

  // "description" (trimmed), "quantity" (absent: 1), "unit_price" (absent:
  // 0), "discount_type", "discount_value" (absent: 0), "discount_percent"
  // (the value, or the integer 0 for a fixed discount), "tax_code" when set.
  nlohmann::ordered_json toJson() const;
  // The untouched blank line has none: nothing typed that would be sent.
  bool hasContent() const;
};

// A text that holds something but is not a number.
struct UnreadableNumber {
  std::optional<std::size_t> line;  // none: the invoice discount
  std::string field;                // "quantity", "unit price", "discount"
  bool tooLarge = false;            // a number, beyond DecimalAmount's range
  bool operator==(const UnreadableNumber&) const = default;
};

class InvoiceDraft {
 public:
  InvoiceDraft();

  // Never empty: a new draft, and a stored invoice without lines, hold one
  // blank line.
  std::vector<std::unique_ptr<InvoiceLineDraft>> lines;
  // Lines replaced by hydrate: their fields outlive the frame that still
  // shows them, until the next replacement.
  std::vector<std::unique_ptr<InvoiceLineDraft>> retiredLines;
  engine::TextEditingController invoiceDiscount{"0"};
  std::string invoiceDiscountType = kPercentDiscount;
  // The tax code records as received ("code", "rate_percent").
  std::vector<nlohmann::json> taxCodes;

  // What the body carries beside the lines.
  std::optional<std::int64_t> contactId;
  std::optional<std::int64_t> farmId;
  bool showFarmLogo = true;
  bool showFarmName = true;
  std::optional<std::string> templateId;
  platform::DateTime issueDate = platform::DateTime::now();
  std::optional<platform::DateTime> dueDate;  // the issue date + 14 days at first
  engine::TextEditingController reference;
  engine::TextEditingController notes;
  engine::TextEditingController collectionLocation;
  engine::TextEditingController paymentInstructions;
  std::optional<std::string> collectionStatus;
  std::vector<std::string> paymentMethodKeys;  // in the order chosen
  bool emailClient = false;
  // Of a stored document.
  std::optional<std::string> status;
  std::optional<std::string> invoiceNumber;
  std::optional<std::string> documentType;

  bool isQuote() const { return documentType == "quote"; }
  // The tax codes a line may take, in order: each code with a "code", shown
  // as "VAT (16.5%)".
  std::vector<std::pair<std::string, std::string>> taxCodeChoices() const;

  InvoiceAmount lineNet(const InvoiceLineDraft& line) const;
  InvoiceAmount subtotal() const;
  InvoiceAmount discountAmount() const;
  InvoiceAmount taxTotal() const;
  InvoiceAmount grandTotal() const;
  bool lineHasContent(const InvoiceLineDraft& line) const { return line.hasContent(); }
  std::vector<UnreadableNumber> unreadableNumbers() const;

  // The lines with content, in order; a blank description becomes "Item "
  // and the line's position when allowed, else the line is left out.
  nlohmann::ordered_json buildLinePayload(bool allowBlankDescriptions) const;
  // The body of a create or update: nineteen keys at most, in order.
  // `clientHasEmail`: the chosen customer has an e-mail address.
  nlohmann::ordered_json payload(bool markSent, bool clientHasEmail) const;
  // Fills the draft from a stored invoice; its lines replace the draft's.
  void hydrate(const nlohmann::json& invoice);

 private:
  DecimalAmount rateFor(const InvoiceLineDraft& line) const;
};

}  // namespace hub::invoicing
