/*
 * Answers the invoice editor's questions about customers, wording and payment methods from the
 * values passed in. Customer lookups by id share one linear search. A payment choice starts with
 * init, which needs the profile set first; toggle then edits the ordered keys and a flag that
 * remembers an emptied choice. resolved and regenerated turn the keys into text by narrowing the
 * profile and formatting what is left.
 */
#include "features/invoicing/domain/invoice_editor_rules.h"

#include <algorithm>
#include <set>

#include "core/utils/text.h"
#include "platform/json/json_values.h"

namespace hub::invoicing {

using nlohmann::json;

namespace {

using accounting::AccountingContact;

// The pointer reaches into the caller's vector, so it holds only while that vector is alive and
// unchanged.
const AccountingContact* customerOf(const std::vector<AccountingContact>& customers, std::optional<std::int64_t> id) {
  if (!id) return nullptr;
  for (const auto& customer : customers)
    if (customer.id == id) return &customer;
  return nullptr;
}

}  // namespace

std::vector<AccountingContact> filterCustomers(const std::vector<AccountingContact>& customers,
                                               const std::string& search) {
  const std::string needle = toLowerCase(trim(search));
  if (needle.empty()) return customers;
  std::vector<AccountingContact> out;
  for (const auto& customer : customers)
    for (const auto* text : {&customer.name, &customer.email, &customer.phone})
      if (*text && toLowerCase(**text).find(needle) != std::string::npos) {
        out.push_back(customer);
        // One matching field is enough; going on could add the same customer again.
        break;
      }
  return out;
}

std::optional<std::string> customerEmail(const std::vector<AccountingContact>& customers,
                                         std::optional<std::int64_t> customerId) {
  const AccountingContact* customer = customerOf(customers, customerId);
  if (!customer || !customer->email) return std::nullopt;
  std::string text = trim(*customer->email);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> customerName(const std::vector<AccountingContact>& customers,
                                        std::optional<std::int64_t> customerId) {
  const AccountingContact* customer = customerOf(customers, customerId);
  if (!customer) return std::nullopt;
  return customer->name;
}

std::string markSentButtonLabel(bool quoteFlow, bool emailClient, bool hasEmail) {
  if (quoteFlow) return "Save & share quote";
  return emailClient && hasEmail ? "Save & send" : "Mark as sent";
}

std::string invoiceSavedMessage(bool markSent, bool emailSent, bool emailRequested, const std::string& email) {
  if (markSent) {
    // A delivered e-mail is tested first, so the failure wording needs one that was requested but
    // not sent.
    if (emailSent) return "Invoice sent and emailed to " + email;
    if (emailRequested) return "Invoice sent (email could not be delivered — check SMTP settings)";
    return "Invoice sent";
  }
  if (emailSent) return "Invoice saved and emailed to " + email;
  if (emailRequested) return "Invoice saved (email could not be delivered)";
  return "Invoice saved";
}

bool PaymentChoice::chosen(const std::string& key) const {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void PaymentChoice::init(const std::optional<std::vector<std::string>>& savedKeys) {
  keys.clear();
  userClearedAll_ = false;
  if (!hasMethods()) return;
  const std::vector<std::string> available = enumeratePaymentMethodKeys(*profile);
  if (savedKeys && !savedKeys->empty()) {
    // Saved "bank:1", "cash", "cash" against a profile offering "cash" and "bank:0" leaves one
    // "cash". When no saved key survives, keys stays empty instead of falling back to every
    // method.
    for (const auto& key : *savedKeys)
      if (std::find(available.begin(), available.end(), key) != available.end() && !chosen(key)) keys.push_back(key);
    return;
  }
  keys = available;
}

std::optional<std::string> PaymentChoice::regenerated() const {
  // The empty case must stop here, since filterPaymentProfile takes an empty selection as the
  // whole profile.
  if (!profile || keys.empty()) return std::nullopt;
  return formatPaymentInstructions(filterPaymentProfile(*profile, std::set<std::string>(keys.begin(), keys.end())));
}

void PaymentChoice::toggle(const std::string& key, bool on) {
  if (on) {
    if (!chosen(key)) keys.push_back(key);
    userClearedAll_ = false;
    return;
  }
  keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
  userClearedAll_ = keys.empty();
}

std::string PaymentChoice::resolved(const std::string& typed) const {
  std::string text = trim(typed);
  // hasMethods also guards the dereference of profile below. The set drops the order of choice, so
  // the text follows the profile's order.
  if (!text.empty() || userClearedAll_ || !hasMethods()) return text;
  return formatPaymentInstructions(filterPaymentProfile(*profile, std::set<std::string>(keys.begin(), keys.end())));
}

}  // namespace hub::invoicing
