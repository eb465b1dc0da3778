#pragma once
// The records the accounting home and the books' lists read from the back
// end's answers. Amounts are DecimalAmount; texts shown "as sent" keep the
// value's received form (1500 stays "1500", 16.5 stays "16.5").

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::accounting {

// "12,345.60 MWK": the pattern "#,##0.00" and the currency after it.
std::string booksAmountText(const DecimalAmount& amount);

// The home's summary: absent or null figures count as 0.
struct AccountingDashboard {
  DecimalAmount income;
  DecimalAmount expenses;
  DecimalAmount netIncome;
  DecimalAmount openReceivables;  // the sum of every ar_aging bucket
  DecimalAmount openBills;
  std::string openBillsText;  // as sent

  static AccountingDashboard fromJson(const nlohmann::json& json);
  bool operator==(const AccountingDashboard&) const = default;
  // "350 MWK" (no decimals); none unless the sum is above 0.
  std::optional<std::string> openReceivablesText() const;
};

struct LedgerAccount {
  std::optional<std::int64_t> id;
  std::string code;
  std::string name;
  std::optional<std::string> accountType;

  static LedgerAccount fromJson(const nlohmann::json& json);
  bool operator==(const LedgerAccount&) const = default;
  std::string title() const { return code + " — " + name; }
  std::string choiceLabel() const { return code + " " + name; }
};

// A customer or vendor of the books.
struct AccountingContact {
  std::optional<std::int64_t> id;
  std::optional<std::string> name;  // as sent; none when absent or null
  std::string contactType;          // as sent
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::int64_t> farmerClientId;  // the booking client it belongs to

  static AccountingContact fromJson(const nlohmann::json& json);
  bool operator==(const AccountingContact&) const = default;
  // "vendor · a@agro.mw": the type, then the e-mail, else the phone.
  std::string subtitle() const { return contactType + " · " + email.value_or(phone.value_or("")); }
};

struct JournalEntrySummary {
  std::optional<std::string> entryNumber;
  std::string entryDate;  // as sent
  std::string memo;
  std::string status;

  static JournalEntrySummary fromJson(const nlohmann::json& json);
  bool operator==(const JournalEntrySummary&) const = default;
  std::string title() const { return entryNumber.value_or("Entry"); }
  std::string subtitle() const { return entryDate + " · " + memo; }
};

struct InvoiceSummary {
  std::optional<std::int64_t> id;
  std::optional<std::string> invoiceNumber;
  std::optional<std::string> contactName;
  std::string totalText;  // as sent
  DecimalAmount balanceDue;
  std::string balanceDueText;  // as sent
  std::string issueDate;       // as sent, empty when absent
  std::string status;
  bool awaitingPickup = false;

  static InvoiceSummary fromJson(const nlohmann::json& json);
  bool operator==(const InvoiceSummary&) const = default;
  std::string title() const { return invoiceNumber.value_or("Invoice"); }
  // "Customer · 1500 MWK · due 500 · 2026-01-05"
  std::string subtitle() const;
};

struct TaxCode {
  std::string code;
  std::string name;
  std::string rateText;  // as sent

  static TaxCode fromJson(const nlohmann::json& json);
  bool operator==(const TaxCode&) const = default;
  std::string title() const { return code + " — " + name; }
};

}  // namespace hub::accounting
