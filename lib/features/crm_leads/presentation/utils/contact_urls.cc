/*
 * Builds the link strings that open a contact's phone, SMS, chat or mail channel. Phone links all
 * start from digitsOnlyPhone, and a missing number, address or base URL is passed up as nullopt,
 * so a caller gets either a complete URL or nothing. Message texts and mail addresses go through
 * encode, which is given a different set of kept characters for each place in a URL.
 */
#include "features/crm_leads/presentation/utils/contact_urls.h"

#include <string_view>

#include "core/config/app_config.h"
#include "core/utils/text.h"

namespace hub::crm_leads {
namespace {

// Plain ASCII ranges, so the result does not depend on the locale and bytes of multi-byte
// characters are never taken for letters.
bool isAlnum(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Escapes every byte outside `keep` (and letters and digits) as %XX;
// `spaceAsPlus` writes a blank as "+" (form encoding).
std::string encode(std::string_view text, std::string_view keep, bool spaceAsPlus = false) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned, since a negative char would give a negative index into hex below.
  for (unsigned char c : text) {
    if (isAlnum(c) || keep.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else if (spaceAsPlus && c == ' ') {
      out += '+';
    } else {
      out += '%';
      // High four bits first, then the low four: "é" in UTF-8 is the bytes C3 A9 and becomes
      // "%C3%A9".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A URI component: letters, digits and - _ . ! ~ * ' ( ) stay.
std::string encodeComponent(std::string_view text) { return encode(text, "-_.!~*'()"); }

// A URI path: unreserved, sub-delimiters, ":", "@" and "/" stay; "?" and "#"
// are escaped so that they cannot open a query or a fragment.
std::string encodePath(std::string_view text) { return encode(text, "-_.~!$&'()*+,;=:@/"); }

// A query parameter value, form-encoded: a blank becomes "+".
std::string encodeQueryValue(std::string_view text) { return encode(text, "-_.~*", true); }

}  // namespace

std::optional<std::string> digitsOnlyPhone(const std::optional<std::string>& phone) {
  if (!phone || trim(*phone).empty()) return std::nullopt;
  std::string digits;
  for (char c : *phone) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // A text such as "n/a" passes the blank test above but leaves no digit, and must not yield a
  // bare "tel:".
  if (digits.empty()) return std::nullopt;
  return digits;
}

std::optional<std::string> telUrl(const std::optional<std::string>& phone) {
  auto digits = digitsOnlyPhone(phone);
  if (!digits) return std::nullopt;
  return "tel:" + *digits;
}

std::optional<std::string> whatsAppUrl(const std::optional<std::string>& phone,
                                       const std::optional<std::string>& text) {
  auto digits = digitsOnlyPhone(phone);
  if (!digits) return std::nullopt;
  auto base = AppConfig::clickToChatBaseUrl();
  if (!base) return std::nullopt;
  std::string url = *base + *digits;
  // An empty text adds no query at all, so the chat opens without a prepared message.
  if (text && !text->empty()) url += "?text=" + encodeComponent(*text);
  return url;
}

std::optional<std::string> mailtoUrl(const std::optional<std::string>& email, const std::optional<std::string>& text) {
  if (!email) return std::nullopt;
  const std::string address = trim(*email);
  if (address.empty()) return std::nullopt;
  std::string url = "mailto:" + encodePath(address);
  if (text && !text->empty()) url += "?body=" + encodeQueryValue(*text);
  return url;
}

// Types are compared exactly, so "Call" would match nothing.
std::optional<std::string> channelUrlForActivityType(const std::string& type, const std::string& text,
                                                     const std::optional<std::string>& email,
                                                     const std::optional<std::string>& phone) {
  if (type == "call") return telUrl(phone);
  if (type == "sms") {
    auto digits = digitsOnlyPhone(phone);
    if (!digits) return std::nullopt;
    std::string url = "sms:" + *digits;
    if (!text.empty()) url += "?body=" + encodeComponent(text);
    return url;
  }
  if (type == "whatsapp") return whatsAppUrl(phone, text);
  if (type == "email") return mailtoUrl(email, text);
  return std::nullopt;
}

}  // namespace hub::crm_leads
