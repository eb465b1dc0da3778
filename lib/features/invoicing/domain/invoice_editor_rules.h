#pragma once
// The invoice editor's rules that are not arithmetic: which customers a
// search finds, the label of the send button, the message after a save, and
// the payment methods an invoice shows with the instructions that follow
// from them. Pure: the page holds the state and asks these.

#include <optional>
#include <string>
#include <vector>

#include "features/accounting/data/books_records.h"
#include "features/invoicing/domain/payment_profile.h"

namespace hub::invoicing {

// The customers whose "name", "email" or "phone" contains the search text
// (trimmed, case-blind), in their order; all of them for an empty search.
std::vector<accounting::AccountingContact> filterCustomers(const std::vector<accounting::AccountingContact>& customers,
                                                           const std::string& search);

// The trimmed "email" of the customer with that id; none when there is no
// such customer or its address is empty.
std::optional<std::string> customerEmail(const std::vector<accounting::AccountingContact>& customers,
                                         std::optional<std::int64_t> customerId);
std::optional<std::string> customerName(const std::vector<accounting::AccountingContact>& customers,
                                        std::optional<std::int64_t> customerId);

// "Save & share quote", "Save & send" (e-mail asked and possible) or "Mark as sent".
std::string markSentButtonLabel(bool quoteFlow, bool emailClient, bool hasEmail);

// The message after a successful save, from the final answer's "email_sent".
std::string invoiceSavedMessage(bool markSent, bool emailSent, bool emailRequested, const std::string& email);

// The payment methods chosen for one invoice, in the order they were chosen,
// and the plain-text instructions that follow from them.
class PaymentChoice {
 public:
  std::optional<PaymentProfile> profile;
  std::vector<std::string> keys;

  bool hasMethods() const { return profile && profile->hasAnyMethod(); }
  bool chosen(const std::string& key) const;

  // Clears the choice, then chooses each saved key the profile still has (in
  // the saved order) or, without saved keys, every method of the profile.
  void init(const std::optional<std::vector<std::string>>& savedKeys = std::nullopt);
  // The instructions of the chosen methods; none when nothing is chosen.
  std::optional<std::string> regenerated() const;
  // Ticks or unticks one method. Unticking the last one means the user wants
  // no method on the invoice: the instructions sent are then what was typed.
  void toggle(const std::string& key, bool on);
  // The instructions a save sends for the typed text: the text trimmed;
  // when that is empty, those of the chosen methods (the whole profile when
  // none is chosen, as for a stored invoice whose saved methods are all
  // gone), unless the user unticked every method. Empty: send null.
  std::string resolved(const std::string& typed) const;

 private:
  bool userClearedAll_ = false;
};

}  // namespace hub::invoicing
