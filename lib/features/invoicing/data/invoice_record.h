#pragma once
// One invoice or quote as its detail page shows it, read from the back end's
// record: figures exact (InvoiceFigures), texts as sent ("1500" stays
// "1500"), every key optional. An amount beyond the exact range refuses the
// whole record (AmountOutOfRangeError) as it is read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/invoicing/domain/invoice_detail.h"

namespace hub::invoicing {

struct InvoiceLineShown {
  std::string description;
  std::string subtitle;       // lineSubtitle
  std::string lineTotalText;  // as sent
};

struct InvoicePaymentShown {
  std::string amountText;  // as sent
  std::string subtitle;    // the method, then when it was paid, each when sent
};

struct InvoiceRecord {
  InvoiceFigures figures;
  std::optional<std::string> invoiceNumber;
  std::optional<std::string> reference;
  std::optional<std::string> contactName;
  std::string issueDateText;
  std::string dueText;  // the due date as sent, else "on receipt"
  bool showFarmLogo = true;
  bool showFarmName = true;
  std::optional<std::string> farmName;
  std::optional<std::string> farmLogoUrl;
  std::string subtotalText;
  std::string taxTotalText;
  std::string totalText;
  std::vector<InvoiceLineShown> lines;
  // "How to pay": the methods' rows, else the instructions (trimmed text).
  std::vector<PaymentMethodRowText> paymentMethods;
  std::string paymentInstructions;
  std::vector<InvoicePaymentShown> payments;
  std::optional<std::string> notes;
  // A marketplace order paid and waiting to be collected.
  bool awaitingPickup = false;
  std::string pickupLabel;       // the fulfilment's label, else "Pending pickup"
  std::string pickupNote;        // its customer note, else its collection detail, else a default
  std::string collectionStatus;  // "" for none
  std::string collectionLocation;
  InvoiceLink link;

  static InvoiceRecord fromJson(const nlohmann::json& invoice);
  // The number, else "Quote" or "Invoice".
  std::string title() const;
  // "invoice-<number>.pdf", or "invoice-<id>.pdf" without a number.
  std::string pdfFileName(std::int64_t id) const;
};

}  // namespace hub::invoicing
