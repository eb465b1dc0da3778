/*
 * Reads a seller's payment profile from JSON, writes it back, and turns it into method keys,
 * labels and plain-text instructions. Reading and writing both drop entries without details and
 * cap each kind, while a list in memory may still hold blank rows. Keys are built from list
 * positions, so they belong to the very profile they were enumerated from. The usual path is to
 * enumerate the keys, filter the profile by the chosen ones, then format the filtered copy.
 */
#include "features/invoicing/domain/payment_profile.h"

#include <limits>
#include <optional>

#include "core/utils/text.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::invoicing {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The stored value's text (12345 reads "12345"); empty when absent or null.
std::string fieldText(const json& object, const char* key) {
  const json* value = platform::member(object, key);
  return value ? platform::textAsReceived(*value) : std::string();
}

bool filled(const std::string& text) { return !trim(text).empty(); }

// Objects of an array, read, those with details, the first two.
template <typename Entry>
std::vector<Entry> entriesOf(const json& array) {
  // Blank entries are skipped before the cap is tested, so they use up no place: a list of blank,
  // A, B, C gives A and B at positions 0 and 1.
  std::vector<Entry> out;
  for (const auto& item : array) {
    if (!item.is_object()) continue;
    Entry entry = Entry::fromJson(item);
    if (!entry.hasDetails()) continue;
    out.push_back(std::move(entry));
    if (out.size() == kPaymentEntriesPerKind) break;
  }
  return out;
}

template <typename Entry>
ordered_json entriesJson(const std::vector<Entry>& entries) {
  ordered_json out = ordered_json::array();
  for (const auto& entry : entries) {
    // Skipping a blank row moves later ones up: an entry with key "bank:1" behind a blank row is
    // written first, and has key "bank:0" once the profile is read again.
    if (!entry.hasDetails()) continue;
    out.push_back(entry.toJson());
    if (out.size() == kPaymentEntriesPerKind) break;
  }
  return out;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The position after the last ":"; 0 when it does not read, and none of
// the list's for a negative one.
std::size_t positionOf(const std::string& key) {
  const auto colon = key.rfind(':');
  // "bank:1" gives "1" and so position 1; a key without a colon is parsed whole.
  const auto position = platform::parseInteger(key.substr(colon == std::string::npos ? 0 : colon + 1));
  if (!position) return 0;
  // The largest size lies past the end of the list, so a negative position fails the bounds test
  // in entryAt.
  return *position < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(*position);
}

template <typename Entry>
const Entry* entryAt(const std::vector<Entry>& entries, const std::string& key) {
  // The result points into the given list, or is null when the position is out of range; callers
  // must test it before use.
  const std::size_t i = positionOf(key);
  return i < entries.size() ? &entries[i] : nullptr;
}

std::string joinFilled(std::initializer_list<const std::string*> parts) {
  std::string out;
  for (const std::string* part : parts) {
    if (!filled(*part)) continue;
    // The separator goes in only once something stands before it, so a blank first part leaves no
    // leading dot.
    if (!out.empty()) out += " · ";
    out += *part;
  }
  return out;
}

template <typename Entry>
void appendKeys(std::vector<std::string>& keys, const std::vector<Entry>& entries, const char* prefix) {
  // The index counts blank rows too: a blank row followed by a filled one yields just "bank:1".
  // The selection below builds its keys the same way, and the two must stay in step.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].hasDetails()) keys.push_back(prefix + std::to_string(i));
}

template <typename Entry>
std::vector<Entry> selected(const std::vector<Entry>& entries, const std::set<std::string>& keys, const char* prefix) {
  // The copies close up: if only "bank:1" is selected, that entry sits at position 0 of the
  // result. Keys of the full profile therefore must not be used on a filtered one.
  std::vector<Entry> out;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (keys.count(prefix + std::to_string(i))) out.push_back(entries[i]);
  return out;
}

// "Header:" then the filled detail lines, each after two blanks.
std::string block(const std::string& title, const std::string& name,
                  std::initializer_list<std::pair<const char*, const std::string*>> lines) {
  // A bank name "ABC" gives "Bank transfer - ABC:", a blank one "Bank transfer:".
  std::string out = filled(name) ? title + " - " + name + ":" : title + ":";
  for (const auto& [caption, value] : lines)
    if (filled(*value)) out += "\n  " + std::string(caption) + *value;
  return out;
}

}  // namespace

PaymentProfileBank PaymentProfileBank::fromJson(const json& value) {
  // The values fill the fields in declaration order. All are strings, so reordering the struct
  // would still compile but mix them up.
  return {fieldText(value, "account_name"), fieldText(value, "bank_name"), fieldText(value, "account_number"),
          fieldText(value, "phone")};
}

ordered_json PaymentProfileBank::toJson() const {
  // Trimming happens on writing; a value read from JSON keeps its surrounding blanks in memory.
  return {{"account_name", trim(accountName)},
          {"bank_name", trim(bankName)},
          {"account_number", trim(accountNumber)},
          {"phone", trim(phone)}};
}

bool PaymentProfileBank::hasDetails() const {
  return filled(accountName) || filled(bankName) || filled(accountNumber) || filled(phone);
}

PaymentProfileMobileMoney PaymentProfileMobileMoney::fromJson(const json& value) {
  return {fieldText(value, "provider"), fieldText(value, "account_name"), fieldText(value, "phone")};
}

ordered_json PaymentProfileMobileMoney::toJson() const {
  return {{"provider", trim(provider)}, {"account_name", trim(accountName)}, {"phone", trim(phone)}};
}

bool PaymentProfileMobileMoney::hasDetails() const { return filled(provider) || filled(accountName) || filled(phone); }

PaymentProfileUrl PaymentProfileUrl::fromJson(const json& value) {
  return {fieldText(value, "label"), fieldText(value, "url")};
}

ordered_json PaymentProfileUrl::toJson() const { return {{"label", trim(label)}, {"url", trim(url)}}; }

bool PaymentProfileUrl::hasDetails() const { return filled(label) || filled(url); }

PaymentProfile PaymentProfile::fromJson(const json& value) {
  PaymentProfile profile;
  if (!value.is_object()) return profile;
  const json* cash = platform::member(value, "accept_cash");
  // Only a stored boolean false turns cash off; an absent key, null or the text "false" leaves it
  // accepted.
  profile.acceptCash = !(cash && cash->is_boolean() && !cash->get<bool>());

  const json* banks = platform::member(value, "banks");
  // A "banks" array wins even when empty, so the single "bank" object is read only when there is
  // no such array.
  if (banks && banks->is_array()) {
    profile.banks = entriesOf<PaymentProfileBank>(*banks);
  } else {
    const json* legacy = platform::member(value, "bank");
    auto bank = PaymentProfileBank::fromJson(legacy ? *legacy : json());
    if (bank.hasDetails()) profile.banks.push_back(std::move(bank));
  }

  const json* mobile = platform::member(value, "mobile_money");
  if (mobile && mobile->is_array()) {
    // Both shapes share one key here, so the type of the value decides how it is read.
    profile.mobileMoney = entriesOf<PaymentProfileMobileMoney>(*mobile);
  } else if (mobile && mobile->is_object()) {
    auto entry = PaymentProfileMobileMoney::fromJson(*mobile);
    if (entry.hasDetails()) profile.mobileMoney.push_back(std::move(entry));
  }

  const json* urls = platform::member(value, "payment_urls");
  if (urls && urls->is_array()) profile.paymentUrls = entriesOf<PaymentProfileUrl>(*urls);
  return profile;
}

ordered_json PaymentProfile::toJson() const {
  return {{"accept_cash", acceptCash},
          {"banks", entriesJson(banks)},
          {"mobile_money", entriesJson(mobileMoney)},
          {"payment_urls", entriesJson(paymentUrls)}};
}

bool PaymentProfile::hasAnyMethod() const {
  // Cash alone is enough, so a default profile already has a method.
  if (acceptCash) return true;
  for (const auto& e : banks)
    if (e.hasDetails()) return true;
  for (const auto& e : mobileMoney)
    if (e.hasDetails()) return true;
  for (const auto& e : paymentUrls)
    if (e.hasDetails()) return true;
  return false;
}

PaymentProfile paymentProfileOfSettings(const json& settings) {
  const json* stored = platform::member(settings, "payment_profile");
  return PaymentProfile::fromJson(stored ? *stored : json());
}

std::vector<std::string> enumeratePaymentMethodKeys(const PaymentProfile& profile) {
  std::vector<std::string> keys;
  // This order, cash first and then banks, mobile money and links, is also the order of a fresh
  // choice without saved keys.
  if (profile.acceptCash) keys.push_back("cash");
  appendKeys(keys, profile.banks, "bank:");
  appendKeys(keys, profile.mobileMoney, "mobile:");
  appendKeys(keys, profile.paymentUrls, "url:");
  return keys;
}

std::string labelForPaymentMethodKey(const PaymentProfile& profile, const std::string& key) {
  if (key == "cash") return "Cash";
  if (startsWith(key, "bank:")) {
    const auto* bank = entryAt(profile.banks, key);
    // The general wording covers both a position that names no entry and an entry whose bank name
    // is blank.
    return bank && filled(bank->bankName) ? bank->bankName : "Bank transfer";
  }
  if (startsWith(key, "mobile:")) {
    const auto* mobile = entryAt(profile.mobileMoney, key);
    return mobile && filled(mobile->provider) ? mobile->provider : "Mobile money";
  }
  if (startsWith(key, "url:")) {
    const auto* link = entryAt(profile.paymentUrls, key);
    return link && filled(link->label) ? link->label : "Pay online";
  }
  // A key of an unknown kind is shown as it stands.
  return key;
}

std::string subtitleForPaymentMethodKey(const PaymentProfile& profile, const std::string& key) {
  if (key == "cash") return "Accepted in person";
  if (startsWith(key, "bank:")) {
    const auto* bank = entryAt(profile.banks, key);
    // The bank's name is left out because the label already carries it.
    return bank ? joinFilled({&bank->accountName, &bank->accountNumber}) : std::string();
  }
  if (startsWith(key, "mobile:")) {
    const auto* mobile = entryAt(profile.mobileMoney, key);
    return mobile ? joinFilled({&mobile->accountName, &mobile->phone}) : std::string();
  }
  if (startsWith(key, "url:")) {
    const auto* link = entryAt(profile.paymentUrls, key);
    return link ? link->url : std::string();
  }
  return {};
}

PaymentProfile filterPaymentProfile(const PaymentProfile& profile, const std::set<std::string>& selectedKeys) {
  if (selectedKeys.empty()) return profile;
  PaymentProfile out;
  // Cash must be assigned explicitly: a new profile accepts it by default, so it would otherwise
  // appear unselected. Selecting it cannot add cash to a profile that refuses it.
  out.acceptCash = profile.acceptCash && selectedKeys.count("cash");
  out.banks = selected(profile.banks, selectedKeys, "bank:");
  out.mobileMoney = selected(profile.mobileMoney, selectedKeys, "mobile:");
  out.paymentUrls = selected(profile.paymentUrls, selectedKeys, "url:");
  return out;
}

std::string formatPaymentInstructions(const PaymentProfile& profile) {
  std::vector<std::string> blocks;
  if (profile.acceptCash) blocks.push_back("Cash accepted.");
  for (const auto& bank : profile.banks)
    if (bank.hasDetails())
      blocks.push_back(block("Bank transfer", bank.bankName,
                             {{"Account name: ", &bank.accountName},
                              {"Account number: ", &bank.accountNumber},
                              {"Phone: ", &bank.phone}}));
  for (const auto& mobile : profile.mobileMoney)
    if (mobile.hasDetails())
      blocks.push_back(
          block("Mobile money", mobile.provider, {{"Name: ", &mobile.accountName}, {"Phone: ", &mobile.phone}}));
  // The empty caption puts the address alone on its line; a link with only a label gives just the
  // header.
  for (const auto& link : profile.paymentUrls)
    if (link.hasDetails()) blocks.push_back(block("Pay online", link.label, {{"", &link.url}}));
  std::string out;
  for (const auto& b : blocks) {
    // A blank line separates two blocks, with none before the first.
    if (!out.empty()) out += "\n\n";
    out += b;
  }
  // The blocks hold untrimmed values, so the last one may end in blanks.
  return trim(out);
}

}  // namespace hub::invoicing
