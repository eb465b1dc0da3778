#pragma once
// PaymentProfile: the seller's standing ways of being paid (cash, up to two
// bank accounts, two mobile-money accounts and two payment links), kept under
// "payment_profile" of the accounting settings, and the payment method keys
// ("cash", "bank:<i>", "mobile:<i>", "url:<i>") that name one method of a
// given profile. Pure: no network, no screen.
//
// An entry counts ("has details") when one of its fields holds more than
// blanks: a row of blanks would be written as empty texts and vanish on the
// next read, so it gets no key, no instructions and does not make a profile
// payable.

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::invoicing {

// At most this many entries of each kind are read and written.
inline constexpr std::size_t kPaymentEntriesPerKind = 2;

struct PaymentProfileBank {
  std::string accountName;
  std::string bankName;
  std::string accountNumber;
  std::string phone;

  // Anything but an object gives an entry with every field empty.
  static PaymentProfileBank fromJson(const nlohmann::json& value);
  nlohmann::ordered_json toJson() const;  // every key, values trimmed
  bool hasDetails() const;
  bool operator==(const PaymentProfileBank&) const = default;
};

struct PaymentProfileMobileMoney {
  std::string provider;
  std::string accountName;
  std::string phone;

  static PaymentProfileMobileMoney fromJson(const nlohmann::json& value);
  nlohmann::ordered_json toJson() const;
  bool hasDetails() const;
  bool operator==(const PaymentProfileMobileMoney&) const = default;
};

struct PaymentProfileUrl {
  std::string label;
  std::string url;

  static PaymentProfileUrl fromJson(const nlohmann::json& value);
  nlohmann::ordered_json toJson() const;
  bool hasDetails() const;
  bool operator==(const PaymentProfileUrl&) const = default;
};

// The default (nothing stored) accepts cash and has no entries. In memory a
// list may hold entries without details (the empty rows of the page); they
// keep their positions, which the keys count.
struct PaymentProfile {
  bool acceptCash = true;
  std::vector<PaymentProfileBank> banks;
  std::vector<PaymentProfileMobileMoney> mobileMoney;
  std::vector<PaymentProfileUrl> paymentUrls;

  // Anything but an object (null, a list, a text) gives the default. Reads
  // the legacy single "bank" / "mobile_money" objects; keeps the first two
  // entries with details of each kind.
  static PaymentProfile fromJson(const nlohmann::json& value);
  // "accept_cash", "banks", "mobile_money", "payment_urls": the first two
  // entries with details of each kind, trimmed.
  nlohmann::ordered_json toJson() const;
  bool hasAnyMethod() const;
  bool operator==(const PaymentProfile&) const = default;
};

// The profile under "payment_profile" of a settings answer, or the default.
PaymentProfile paymentProfileOfSettings(const nlohmann::json& settings);

// "cash" (when accepted), then a key per entry with details, in list order.
std::vector<std::string> enumeratePaymentMethodKeys(const PaymentProfile& profile);
std::string labelForPaymentMethodKey(const PaymentProfile& profile, const std::string& key);
// One line of detail; empty for a key that names nothing.
std::string subtitleForPaymentMethodKey(const PaymentProfile& profile, const std::string& key);
// The profile restricted to the selected keys; an empty selection keeps it whole.
PaymentProfile filterPaymentProfile(const PaymentProfile& profile, const std::set<std::string>& selectedKeys);
// Plain-text instructions, a block per method; empty when there is none.
std::string formatPaymentInstructions(const PaymentProfile& profile);

}  // namespace hub::invoicing
