#pragma once
// InvoiceBranding: the default look of the farm's invoices (a template of
// the back end's catalogue, two brand colours "#RRGGBB" and an optional
// footer tagline), kept under "invoice_branding" of the accounting settings;
// InvoiceTemplateMeta: one entry of the template catalogue; and the colour
// texts the branding page reads and writes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hub::invoicing {

inline constexpr const char* kDefaultTemplateId = "quorvel_classic";
inline constexpr const char* kDefaultPrimaryColor = "#FF7A00";
inline constexpr const char* kDefaultSecondaryColor = "#2E7D32";
inline constexpr std::uint32_t kDefaultPrimaryArgb = 0xFFFF7A00;
inline constexpr std::uint32_t kDefaultSecondaryArgb = 0xFF2E7D32;

struct InvoiceBranding {
  std::string templateId = kDefaultTemplateId;
  std::string primaryColor = kDefaultPrimaryColor;
  std::string secondaryColor = kDefaultSecondaryColor;
  std::optional<std::string> footerTagline;

  // Anything but an object gives the defaults; an absent or null key its
  // default; other values their text.
  static InvoiceBranding fromJson(const nlohmann::json& value);
  // The three keys as they are, then "footer_tagline" trimmed, only when it
  // holds more than blanks.
  nlohmann::ordered_json toJson() const;
  bool operator==(const InvoiceBranding&) const = default;
};

// The branding under "invoice_branding" of a settings answer, or the defaults.
InvoiceBranding invoiceBrandingOfSettings(const nlohmann::json& settings);

struct InvoiceTemplateMeta {
  std::string templateId;
  std::string displayName;
  std::string description;

  static InvoiceTemplateMeta fromJson(const nlohmann::json& value);
  bool operator==(const InvoiceTemplateMeta&) const = default;
};

// "#RRGGBB" (either case) as an opaque ARGB colour; none for anything else.
// `trimFirst`: blanks around the text are ignored (the page's fields), or
// not (the preview's inputs).
std::optional<std::uint32_t> parseBrandColor(std::string_view text, bool trimFirst = true);
// "#RRGGBB" in upper case; the alpha is dropped.
std::string brandColorText(std::uint32_t argb);

}  // namespace hub::invoicing
