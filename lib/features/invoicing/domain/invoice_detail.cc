/*
 * Computes from an invoice's raw JSON record what the detail page shows: figures, line texts, the
 * link to open and the payment rows. Small readers at the top fetch one key each and give an empty
 * text or zero when it is absent. discountOf serves the invoice and its lines alike, so the
 * figures, the line texts and the early range check agree on what a discount is.
 */
#include "features/invoicing/domain/invoice_detail.h"

#include <algorithm>

#include "core/utils/text.h"
#include "core/utils/url_launch_utils.h"
#include "platform/json/json_values.h"
#include "platform/routing/route_location.h"

namespace hub::invoicing {
namespace {

using nlohmann::json;

std::string invoiceText(const json& object, const char* key) {
  const json* value = platform::member(object, key);
  return value ? platform::textAsReceived(*value) : std::string();
}

DecimalAmount invoiceAmount(const json& object, const char* key) {
  return DecimalAmount::fromJsonOrZero(platform::member(object, key));
}

bool invoiceHas(const json& object, const char* key) {
  const json* value = platform::member(object, key);
  return value && !value->is_null();
}

std::string lowerCase(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which the
  // bytes of non-ASCII text can be as plain char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// discount_type in lower case ("percent" when absent) and the value of
// discount_value, else discount_percent, else 0.
std::pair<std::string, DecimalAmount> discountOf(const json& object) {
  std::string type = invoiceHas(object, "discount_type") ? lowerCase(invoiceText(object, "discount_type")) : "percent";
  DecimalAmount value;
  // Presence decides, not size: a discount_value of 0 still wins over a discount_percent of 10.
  if (invoiceHas(object, "discount_value"))
    value = invoiceAmount(object, "discount_value");
  else if (invoiceHas(object, "discount_percent"))
    value = invoiceAmount(object, "discount_percent");
  return {std::move(type), value};
}

// Percent-encoding leaves dots as they are, so "." or ".." would act as a step in the path and not
// as a token.
bool validToken(const std::string& token) { return !token.empty() && token != "." && token != ".."; }

}  // namespace

InvoiceFigures InvoiceFigures::of(const json& invoice) {
  InvoiceFigures f;
  f.quote = invoiceText(invoice, "document_type") == "quote";
  f.status = invoiceText(invoice, "status");
  f.paid = invoiceAmount(invoice, "amount_paid");
  // A null balance_due counts as absent. With total 100.03 and 100.02 paid, the balance is exactly
  // 0.01, which is not above the threshold, so the invoice is not open.
  f.balance = invoiceHas(invoice, "balance_due") ? invoiceAmount(invoice, "balance_due")
                                                 : invoiceAmount(invoice, "total") - f.paid;
  // The parse result is used unchecked, so kOpenThreshold must stay a text that DecimalAmount can
  // parse.
  f.open = f.balance > *DecimalAmount::parse(kOpenThreshold);
  std::tie(f.discountType, f.discountValue) = discountOf(invoice);
  return f;
}

void requireShownInvoiceAmounts(const json& invoice) {
  // The result is dropped, as only the exception counts. A line's quantity and unit price are not
  // read here because lineSubtitle shows them as text.
  InvoiceFigures::of(invoice);
  for (const auto& line : platform::arrayAt(invoice, "lines")) discountOf(line);
}

std::string InvoiceFigures::lastRowLabel() const {
  // Comes before the void test, so a void invoice with something paid and nothing open reads "Paid
  // in full". One with a zero total and no payment falls through to "Total".
  if (!open && paid.sign() > 0) return "Paid in full";
  if (isVoid()) return "Void";
  return "Total";
}

std::string invoiceMoneyText(const DecimalAmount& amount) {
  std::string text = amount.fixed(2);
  if (text.size() > 3 && text.compare(text.size() - 3, 3, ".00") == 0) text.resize(text.size() - 3);
  // Cutting ".00" from "-0.00" leaves "-0", which would show a sign on nothing.
  if (text == "-0") text = "0";
  return text;
}

std::string invoicePercentText(const DecimalAmount& percent) {
  std::string text = percent.exactText();
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string lineDiscountText(const json& line) {
  const auto [type, value] = discountOf(line);
  if (value.sign() <= 0) return "";
  // A type other than "fixed" is worded as a percentage, in line with the "percent" that
  // discountOf gives for an absent type.
  if (type == "fixed") return " · " + invoiceMoneyText(value) + " MWK off";
  return " · " + invoicePercentText(value) + "% off";
}

std::string lineSubtitle(const json& line) {
  std::string text = invoiceText(line, "quantity") + " × " + invoiceText(line, "unit_price") + " MWK";
  if (invoiceHas(line, "tax_code")) text += " · tax " + invoiceText(line, "tax_code");
  return text + lineDiscountText(line);
}

std::optional<std::string> publicInvoiceRoute(const std::string& shareToken) {
  if (!validToken(shareToken)) return std::nullopt;
  return "/invoices/" + platform::percentEncode(shareToken);
}

// The share token goes first; public_share_url is looked at only when the token gives no route. A
// refused link still carries its address in `target`.
InvoiceLink invoiceLinkOf(const json& invoice) {
  // A token of the back end opens the in-app page; a bare address from the
  // server goes to the browser only when it is a web address.
  if (auto route = publicInvoiceRoute(invoiceText(invoice, "share_token")))
    return {InvoiceLink::Kind::inApp, std::move(*route)};
  const std::string url = trim(invoiceText(invoice, "public_share_url"));
  if (url.empty()) return {};
  const std::string scheme = launchableScheme(url);
  if (scheme != "http" && scheme != "https") return {InvoiceLink::Kind::refused, url};
  return {InvoiceLink::Kind::external, url};
}

// Builds one line from the title and the filled-in fields. A bank titled "Main" with Branch
// "North" and Account "123" gives "Main - Branch: North | 123": the branch keeps its label, the
// account number stands alone.
std::string paymentMethodDetailLine(const json& method) {
  const std::string kind = invoiceText(method, "kind");
  const std::string title = trim(invoiceText(method, "title"));
  if (kind == "cash") return title.empty() ? "Cash accepted" : title;
  std::vector<std::string> parts;
  for (const auto& field : platform::arrayAt(method, "fields")) {
    if (!field.is_object()) continue;
    const std::string label = trim(invoiceText(field, "label"));
    const std::string value = trim(invoiceText(field, "value"));
    if (value.empty()) continue;
    const std::string key = lowerCase(label);
    // "link" drops its label for the url kind only; in another kind the same field reads "Link:
    // ..." with its value.
    const bool alone = (kind == "url" && key == "link") || key == "account" || key == "number" || key == "name" ||
                       key == "phone" || label.empty();
    parts.push_back(alone ? value : label + ": " + value);
  }
  std::string joined;
  for (const auto& part : parts) joined += (joined.empty() ? "" : " | ") + part;
  // A bank title is set off with " - ", other titles with " | ". When the title or the fields are
  // empty, the other stands without a separator.
  if (kind == "bank" && !title.empty()) return joined.empty() ? title : title + " - " + joined;
  if (!title.empty() && !joined.empty()) return title + " | " + joined;
  return joined.empty() ? title : joined;
}

std::vector<PaymentMethodRowText> paymentMethodRows(const json& methods) {
  std::vector<PaymentMethodRowText> rows;
  if (!methods.is_array()) return rows;
  for (const auto& method : methods) {
    if (!method.is_object() || method.empty()) continue;
    PaymentMethodRowText row{.kind = invoiceText(method, "kind"), .line = paymentMethodDetailLine(method)};
    // Cash keeps the empty tag, while a kind not named here, a missing one included, gets "Pay".
    if (row.kind == "bank")
      row.tag = "Bank";
    else if (row.kind == "mobile")
      row.tag = "Mobile";
    else if (row.kind == "url")
      row.tag = "Online";
    else if (row.kind != "cash")
      row.tag = "Pay";
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace hub::invoicing
