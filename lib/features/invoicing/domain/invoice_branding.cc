/*
 * Carries the invoice branding between the settings JSON and its typed form, and brand colours
 * between text and ARGB numbers. Reading a branding does not check its colours: they stay text as
 * received, and a colour's form is judged when parseBrandColor is called on it.
 */
#include "features/invoicing/domain/invoice_branding.h"

#include <cstdio>

#include "core/utils/text.h"
#include "platform/json/json_values.h"

namespace hub::invoicing {

using nlohmann::json;

namespace {

std::optional<std::string> textOf(const json& object, const char* key) {
  const json* value = platform::member(object, key);
  if (!value || value->is_null()) return std::nullopt;
  return platform::textAsReceived(*value);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

InvoiceBranding InvoiceBranding::fromJson(const json& value) {
  InvoiceBranding branding;
  if (!value.is_object()) return branding;
  if (auto t = textOf(value, "template_id")) branding.templateId = *t;
  if (auto t = textOf(value, "primary_color")) branding.primaryColor = *t;
  if (auto t = textOf(value, "secondary_color")) branding.secondaryColor = *t;
  branding.footerTagline = textOf(value, "footer_tagline");
  return branding;
}

nlohmann::ordered_json InvoiceBranding::toJson() const {
  nlohmann::ordered_json out = {
      {"template_id", templateId}, {"primary_color", primaryColor}, {"secondary_color", secondaryColor}};
  // A blank tagline writes no key, so reading the result back gives none and not an empty text.
  if (footerTagline) {
    const std::string tagline = trim(*footerTagline);
    if (!tagline.empty()) out["footer_tagline"] = tagline;
  }
  return out;
}

InvoiceBranding invoiceBrandingOfSettings(const json& settings) {
  const json* stored = platform::member(settings, "invoice_branding");
  // A default json is null, not an object, so fromJson answers with the defaults.
  return InvoiceBranding::fromJson(stored ? *stored : json());
}

InvoiceTemplateMeta InvoiceTemplateMeta::fromJson(const json& value) {
  return {textOf(value, "template_id").value_or(""), textOf(value, "display_name").value_or(""),
          textOf(value, "description").value_or("")};
}

std::optional<std::uint32_t> parseBrandColor(std::string_view text, bool trimFirst) {
  const std::string color = trimFirst ? trim(text) : std::string(text);
  // The length is tested first, so an empty text is refused before its first character is looked
  // at.
  if (color.size() != 7 || color[0] != '#') return std::nullopt;
  std::uint32_t n = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const int digit = hexDigit(color[i]);
    if (digit < 0) return std::nullopt;
    // Each digit moves the earlier ones up four bits: "#FF7A00" ends as 0xFF7A00, and the alpha is
    // added after the loop.
    n = (n << 4) | static_cast<std::uint32_t>(digit);
  }
  return 0xFF000000u | n;
}

std::string brandColorText(std::uint32_t argb) {
  // Room for "#", six digits and the terminator; without the mask below, an opaque colour would
  // print eight digits and be cut off.
  char out[8];
  std::snprintf(out, sizeof out, "#%06X", static_cast<unsigned>(argb & 0xFFFFFFu));
  return out;
}

}  // namespace hub::invoicing
