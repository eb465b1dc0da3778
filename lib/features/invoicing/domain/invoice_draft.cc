/*
 * Holds the editor's typed texts and derives two things from them: the totals of the preview and
 * the JSON body of a save. The preview goes from lineNet through subtotal, discountAmount and
 * taxTotal to grandTotal, and gives none as soon as a number leaves the range. The body instead
 * puts a default in place of a text it cannot read, so a caller that must not send such defaults
 * asks unreadableNumbers first. hydrate runs the other way and overwrites the draft from a stored
 * record.
 */
#include "features/invoicing/domain/invoice_draft.h"

#include <stdexcept>

#include "core/utils/text.h"
#include "features/accounting/data/accounting_service.h"
#include "platform/json/json_values.h"

namespace hub::invoicing {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

const DecimalAmount kHundred = DecimalAmount::fromInteger(100);
const DecimalAmount kOne = DecimalAmount::fromInteger(1);

// A text that parse refuses gives `absent`, with no sign that this happened; unreadable() tells
// such a text from a blank one.
DecimalAmount numberOr(const engine::TextEditingController& text, std::int64_t absent) {
  return readInvoiceNumber(text.text()).value_or(DecimalAmount::fromInteger(absent));
}

// numberOr for the preview: a number beyond the range leaves the preview
// beyond it too (std::overflow_error, as an overflowing product does).
DecimalAmount previewNumber(const engine::TextEditingController& text, std::int64_t absent) {
  if (DecimalAmount::tooLarge(text.text())) throw std::overflow_error("Amount beyond the range");
  return numberOr(text, absent);
}

// A blank field is not unreadable, as it simply stands for its default.
bool unreadable(const engine::TextEditingController& text) {
  return !trim(text.text()).empty() && !readInvoiceNumber(text.text());
}

// Turns an overflow inside `compute` into none, whether previewNumber threw it or the arithmetic
// did. Other exceptions pass through.
template <typename F>
InvoiceAmount exact(F&& compute) {
  try {
    return compute();
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

// The value's text as received (2 → "2", 2.0 → "2.0", a text unchanged);
// none when absent or null.
std::optional<std::string> receivedText(const json& object, const char* key) {
  const json* value = platform::member(object, key);
  if (!value || value->is_null()) return std::nullopt;
  return platform::textAsReceived(*value);
}

// Settles on one of the two known types, so that an unknown one is handled as a percentage and
// later comparisons need no further case.
std::string discountTypeOf(const json& object) {
  return toLowerCase(receivedText(object, "discount_type").value_or(kPercentDiscount)) == kFixedDiscount
             ? kFixedDiscount
             : kPercentDiscount;
}

// "discount_value", else 0 for a fixed discount, else "discount_percent", else "0".
std::string discountTextOf(const json& object, const std::string& type) {
  if (auto value = receivedText(object, "discount_value")) return *value;
  // discount_percent must not stand in for a fixed amount: a percentage would be read as money.
  if (type == kFixedDiscount) return "0";
  return receivedText(object, "discount_percent").value_or("0");
}

std::optional<platform::DateTime> dateOf(const json& object, const char* key) {
  auto text = receivedText(object, key);
  return text ? platform::DateTime::parseIso(*text) : std::nullopt;
}

// Blank text becomes null and not "", so the key is still sent but holds no value.
json textOrNull(const std::string& text) {
  const std::string trimmed = trim(text);
  return trimmed.empty() ? json() : json(trimmed);
}

}  // namespace

std::optional<DecimalAmount> readInvoiceNumber(std::string_view text) { return DecimalAmount::parse(text); }

std::string invoiceAmountText(const InvoiceAmount& amount) { return amount ? amount->fixed(2) + " MWK" : "—"; }

ordered_json InvoiceLineDraft::toJson() const {
  const DecimalAmount discount = numberOr(discountValue, 0);
  ordered_json out = {{"description", trim(description.text())},
                      {"quantity", numberOr(quantity, 1).toJson()},
                      {"unit_price", numberOr(unitPrice, 0).toJson()},
                      {"discount_type", discountType},
                      {"discount_value", discount.toJson()}};
  // A fixed 50 is sent as discount_value 50 with discount_percent 0; a percentage of 10 is sent as
  // 10 under both keys.
  out["discount_percent"] = discountType == kFixedDiscount ? ordered_json(0) : ordered_json(discount.toJson());
  if (taxCode && !taxCode->empty()) out["tax_code"] = *taxCode;
  return out;
}

bool InvoiceLineDraft::hasContent() const {
  // A price or discount counts when above zero, but a quantity counts when it differs from 1, so a
  // line with quantity 0 has content.
  return !trim(description.text()).empty() || numberOr(unitPrice, 0).sign() > 0 || numberOr(quantity, 1) != kOne ||
         numberOr(discountValue, 0).sign() > 0;
}

// The due date is computed from issueDate, so issueDate has to be declared before dueDate in the
// class. A new draft starts with one line, due 14 days after issue.
InvoiceDraft::InvoiceDraft() : dueDate(issueDate.addDays(14)) { lines.push_back(std::make_unique<InvoiceLineDraft>()); }

// Nets one line without rounding it. 3 × 200 with 10 percent off is 600 - 60 = 540, and with a
// fixed 700 off it is 0, not -100.
InvoiceAmount InvoiceDraft::lineNet(const InvoiceLineDraft& line) const {
  return exact([&]() -> DecimalAmount {
    const DecimalAmount gross = previewNumber(line.quantity, 1) * previewNumber(line.unitPrice, 0);
    const DecimalAmount discount = previewNumber(line.discountValue, 0);
    // A gross of zero or less is returned as it is, so a negative line stays negative and takes no
    // discount.
    if (discount.sign() <= 0 || gross.sign() <= 0) return gross;
    if (line.discountType == kFixedDiscount) {
      const DecimalAmount net = gross - discount;
      return net.sign() < 0 ? DecimalAmount() : net;
    }
    // Capped at 100, so a percentage cannot push the line below zero.
    const DecimalAmount percent = discount > kHundred ? kHundred : discount;
    return gross - (gross * percent).dividedBy100();
  });
}

InvoiceAmount InvoiceDraft::subtotal() const {
  DecimalAmount sum;
  for (const auto& line : lines) {
    auto net = lineNet(*line);
    if (!net) return std::nullopt;
    // Each net may fit the range while their sum does not, so the addition is guarded too.
    if (!exact([&] { return sum += *net; })) return std::nullopt;
  }
  return sum;
}

// Works on the unrounded subtotal and rounds the result to two decimals. On a subtotal of 1000, a
// fixed 1500 takes off 1000, and 150 percent counts as 100 percent.
InvoiceAmount InvoiceDraft::discountAmount() const {
  const auto sub = subtotal();
  if (!sub) return std::nullopt;
  const auto typed = exact([&] { return previewNumber(invoiceDiscount, 0); });
  if (!typed) return std::nullopt;
  const DecimalAmount discount = *typed;
  if (discount.sign() <= 0 || sub->sign() <= 0) return DecimalAmount();
  if (invoiceDiscountType == kFixedDiscount) return (discount < *sub ? discount : *sub).roundedTo(2);
  const DecimalAmount percent = discount > kHundred ? kHundred : discount;
  return exact([&] { return (*sub * percent).dividedBy100().roundedTo(2); });
}

// Each pair is the code itself and its label, such as "VAT" and "VAT (16.5%)". Entries without a
// code are left out.
std::vector<std::pair<std::string, std::string>> InvoiceDraft::taxCodeChoices() const {
  std::vector<std::pair<std::string, std::string>> choices;
  for (const auto& code : taxCodes) {
    auto name = receivedText(code, "code");
    if (!name) continue;
    choices.emplace_back(*name, *name + " (" + receivedText(code, "rate_percent").value_or("") + "%)");
  }
  return choices;
}

// A line without a tax code, or with one that is not in the list, is taxed at zero.
DecimalAmount InvoiceDraft::rateFor(const InvoiceLineDraft& line) const {
  if (!line.taxCode) return DecimalAmount();
  for (const auto& code : taxCodes) {
    const json* key = platform::member(code, "code");
    if (!key || !key->is_string() || key->get<std::string>() != *line.taxCode) continue;
    // The first code of that name decides; a rate sent as a numeric text
    // reads as its number.
    const json* rate = platform::member(code, "rate_percent");
    return (rate ? DecimalAmount::fromJson(*rate) : std::nullopt).value_or(DecimalAmount());
  }
  return DecimalAmount();
}

// Tax is taken on each line's net, before the invoice discount, which does not lower it. The sum
// is rounded once at the end: two lines with 0.004 tax each make 0.008 and so 0.01, where rounding
// per line would give 0.
InvoiceAmount InvoiceDraft::taxTotal() const {
  DecimalAmount sum;
  for (const auto& line : lines) {
    auto net = lineNet(*line);
    if (!net) return std::nullopt;
    const DecimalAmount rate = rateFor(*line);
    if (!exact([&] { return sum += (*net * rate).dividedBy100(); })) return std::nullopt;
  }
  return sum.roundedTo(2);
}

// With a subtotal of 1000, a discount of 100 and a tax of 165 the total is 1065. If one of the
// three is none, so is the total.
InvoiceAmount InvoiceDraft::grandTotal() const {
  const auto sub = subtotal();
  const auto discount = discountAmount();
  const auto tax = taxTotal();
  if (!sub || !discount || !tax) return std::nullopt;
  return exact([&] {
    // The rows of the totals card as shown, so that they add up to it.
    const DecimalAmount total = sub->roundedTo(2) - *discount + *tax;
    // A total below zero is shown as zero.
    return total.sign() < 0 ? DecimalAmount() : total;
  });
}

// Lines are named by their index in `lines`, including those a payload would skip; the invoice's
// own discount carries no index. The last member of an entry tells a number that is too large from
// a text that is no number.
std::vector<UnreadableNumber> InvoiceDraft::unreadableNumbers() const {
  std::vector<UnreadableNumber> out;
  const auto check = [&out](const engine::TextEditingController& text, std::optional<std::size_t> line,
                            const char* field) {
    if (unreadable(text)) out.push_back({line, field, DecimalAmount::tooLarge(text.text())});
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    check(lines[i]->quantity, i, "quantity");
    check(lines[i]->unitPrice, i, "unit price");
    check(lines[i]->discountValue, i, "discount");
  }
  check(invoiceDiscount, std::nullopt, "discount");
  return out;
}

ordered_json InvoiceDraft::buildLinePayload(bool allowBlankDescriptions) const {
  ordered_json out = ordered_json::array();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i]->hasContent()) continue;
    ordered_json line = lines[i]->toJson();
    std::string description = trim(line["description"].get<std::string>());
    if (description.empty()) {
      if (!allowBlankDescriptions) continue;
      // The number is the line's place in the draft, not in the payload: if the first line is
      // empty, the second becomes "Item 2".
      description = "Item " + std::to_string(i + 1);
    }
    line["description"] = description;
    out.push_back(std::move(line));
  }
  return out;
}

ordered_json InvoiceDraft::payload(bool markSent, bool clientHasEmail) const {
  ordered_json body;
  body["contact_id"] = contactId ? ordered_json(*contactId) : ordered_json();
  // Without a farm these keys are absent, whereas a missing contact or template is sent as null.
  if (farmId) {
    body["farm_id"] = *farmId;
    body["show_farm_logo"] = showFarmLogo;
    body["show_farm_name"] = showFarmName;
  }
  body["template_id"] = templateId ? ordered_json(*templateId) : ordered_json();
  body["issue_date"] = accounting::localDayText(issueDate);
  // Without a due date the issue day is sent, so the key always holds a day.
  body["due_date"] = accounting::localDayText(dueDate.value_or(issueDate));
  // A save that does not mark the invoice sent gives nameless lines a placeholder; one that does
  // leaves them out.
  body["lines"] = buildLinePayload(!markSent);
  body["notes"] = textOrNull(notes.text());
  body["reference"] = textOrNull(reference.text());
  body["payment_instructions"] = textOrNull(paymentInstructions.text());
  if (!paymentMethodKeys.empty()) body["payment_method_keys"] = paymentMethodKeys;
  const DecimalAmount discount = numberOr(invoiceDiscount, 0);
  body["discount_type"] = invoiceDiscountType;
  body["discount_value"] = discount.toJson();
  body["discount_percent"] = invoiceDiscountType == kFixedDiscount ? ordered_json(0) : ordered_json(discount.toJson());
  if (!isQuote()) {
    body["collection_status"] = collectionStatus ? ordered_json(*collectionStatus) : ordered_json();
    body["collection_location"] = textOrNull(collectionLocation.text());
  }
  body["mark_sent"] = markSent;
  // The wish alone is not enough: without a client e-mail address this is false.
  body["send_email_to_client"] = emailClient && clientHasEmail;
  return body;
}

// Overwrites the draft key by key, with a default where the record has none. It leaves
// paymentMethodKeys alone; StoredInvoice hands those out separately.
void InvoiceDraft::hydrate(const json& invoice) {
  status = receivedText(invoice, "status");
  invoiceNumber = receivedText(invoice, "invoice_number");
  documentType = receivedText(invoice, "document_type").value_or("invoice");
  contactId = platform::intAt(invoice, "contact_id");
  farmId = platform::intAt(invoice, "farm_id");
  const auto shown = [&](const char* key) {
    const auto flag = platform::boolAt(invoice, key);
    // Only an explicit false hides the item; an absent flag shows it.
    return !(flag && !*flag);
  };
  showFarmLogo = shown("show_farm_logo");
  showFarmName = shown("show_farm_name");
  templateId = receivedText(invoice, "template_id");
  emailClient = false;
  issueDate = dateOf(invoice, "issue_date").value_or(platform::DateTime::now());
  // Unlike the issue date, a missing or unreadable due date stays none and is not replaced by
  // today.
  dueDate = dateOf(invoice, "due_date");
  reference.setText(receivedText(invoice, "reference").value_or(""));
  notes.setText(receivedText(invoice, "notes").value_or(""));
  collectionLocation.setText(receivedText(invoice, "collection_location").value_or(""));
  collectionStatus = receivedText(invoice, "collection_status");
  paymentInstructions.setText(trim(receivedText(invoice, "payment_instructions").value_or("")));

  // The type is settled first because it decides which key the discount text is read from.
  invoiceDiscountType = discountTypeOf(invoice);
  invoiceDiscount.setText(discountTextOf(invoice, invoiceDiscountType));

  // The old lines are moved aside and not destroyed, so their text controllers outlive this call;
  // lines set aside by an earlier hydrate are released here.
  retiredLines = std::move(lines);
  lines.clear();
  const json& stored = platform::arrayAt(invoice, "lines");
  for (const auto& item : stored) {
    const std::string type = discountTypeOf(item);
    auto line = std::make_unique<InvoiceLineDraft>(type, receivedText(item, "tax_code"));
    line->description.setText(receivedText(item, "description").value_or(""));
    line->quantity.setText(receivedText(item, "quantity").value_or("1"));
    line->unitPrice.setText(receivedText(item, "unit_price").value_or("0"));
    line->discountValue.setText(discountTextOf(item, type));
    lines.push_back(std::move(line));
  }
  // Keeps at least one line in the draft, as the constructor does.
  if (lines.empty()) lines.push_back(std::make_unique<InvoiceLineDraft>());
}

}  // namespace hub::invoicing
