/*
 * Turns one JSON invoice into the texts and flags the detail page shows. fromJson checks the
 * amounts first, then copies field by field, filling in defaults for missing keys, so the page
 * needs no JSON handling of its own. title() and pdfFileName() work on the finished record.
 */
#include "features/invoicing/data/invoice_record.h"

#include "core/utils/text.h"
#include "platform/json/json_fields.h"

namespace hub::invoicing {
namespace {

using nlohmann::json;

// For fields without an "absent" state of their own: a missing value becomes an empty string.
std::string shownText(const json& object, std::string_view key) {
  return platform::optionalAsReceived(object, key).value_or("");
}

}  // namespace

InvoiceRecord InvoiceRecord::fromJson(const json& invoice) {
  // Runs before anything is read, so an invoice with an amount out of range throws and no
  // half-filled record comes out.
  requireShownInvoiceAmounts(invoice);
  InvoiceRecord r;
  r.figures = InvoiceFigures::of(invoice);
  r.invoiceNumber = platform::optionalAsReceived(invoice, "invoice_number");
  r.reference = platform::optionalAsReceived(invoice, "reference");
  r.contactName = platform::optionalAsReceived(invoice, "contact_name");
  r.issueDateText = shownText(invoice, "issue_date");
  r.dueText = platform::optionalAsReceived(invoice, "due_date").value_or("on receipt");
  // Logo and name are shown unless the invoice explicitly says false.
  r.showFarmLogo = platform::boolAt(invoice, "show_farm_logo").value_or(true);
  r.showFarmName = platform::boolAt(invoice, "show_farm_name").value_or(true);
  r.farmName = platform::optionalAsReceived(invoice, "farm_name");
  r.farmLogoUrl = platform::optionalAsReceived(invoice, "farm_logo_url");
  r.subtotalText = shownText(invoice, "subtotal");
  r.taxTotalText = shownText(invoice, "tax_total");
  r.totalText = shownText(invoice, "total");
  for (const auto& line : platform::arrayAt(invoice, "lines"))
    r.lines.push_back({.description = shownText(line, "description"),
                       .subtitle = lineSubtitle(line),
                       .lineTotalText = shownText(line, "line_total")});
  if (const json* methods = platform::member(invoice, "payment_methods"))
    r.paymentMethods = paymentMethodRows(*methods);
  // Anything but a string is ignored here and leaves the instructions empty, where a direct get
  // would throw.
  if (const json* text = platform::member(invoice, "payment_instructions"); text && text->is_string())
    r.paymentInstructions = trim(text->get<std::string>());
  for (const auto& payment : platform::arrayAt(invoice, "payments")) {
    InvoicePaymentShown shown{.amountText = shownText(payment, "amount")};
    // The separator is added only when some text is already there: a method "cash" without a
    // payment time gives just "cash", and a time without a method has no leading dot.
    for (const char* key : {"payment_method", "paid_at"})
      if (auto part = platform::optionalAsReceived(payment, key))
        shown.subtitle += (shown.subtitle.empty() ? "" : " · ") + *part;
    r.payments.push_back(std::move(shown));
  }
  r.notes = platform::optionalAsReceived(invoice, "notes");
  const json& fulfillment = platform::objectAt(invoice, "fulfillment");
  // Only this exact state sets the flag. The label and note below are filled in regardless, so the
  // flag has to be checked before showing them.
  r.awaitingPickup = shownText(fulfillment, "state") == "awaiting_pickup";
  r.pickupLabel = platform::optionalAsReceived(fulfillment, "label").value_or("Pending pickup");
  r.pickupNote = platform::optionalAsReceived(fulfillment, "customer_note")
                     .value_or(platform::optionalAsReceived(fulfillment, "collection_detail")
                                   .value_or("Payment received. Pending pickup."));
  r.collectionStatus = shownText(invoice, "collection_status");
  r.collectionLocation = shownText(invoice, "collection_location");
  r.link = invoiceLinkOf(invoice);
  return r;
}

std::string InvoiceRecord::title() const {
  if (invoiceNumber) return *invoiceNumber;
  return figures.quote ? "Quote" : "Invoice";
}

std::string InvoiceRecord::pdfFileName(std::int64_t id) const {
  // An empty number is treated like a missing one: id 7 gives "invoice-7.pdf", while the number
  // "INV-12" gives "invoice-INV-12.pdf".
  const std::string number = invoiceNumber.value_or("");
  return "invoice-" + (number.empty() ? std::to_string(id) : number) + ".pdf";
}

}  // namespace hub::invoicing
