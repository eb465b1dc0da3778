#pragma once
// The addresses that open a contact's channels (dialler, SMS, click-to-chat,
// mail) with the desktop's URL launcher. Nothing means the channel cannot be
// used for this contact; callers say so instead of opening anything.

#include <optional>
#include <string>

namespace hub::crm_leads {

// The phone's digits 0-9 alone; nothing for no phone, blanks or no digit.
std::optional<std::string> digitsOnlyPhone(const std::optional<std::string>& phone);

// "tel:" and the digits.
std::optional<std::string> telUrl(const std::optional<std::string>& phone);

// The configured click-to-chat address followed by the digits, then
// "?text=" and the text encoded as a URI component when there is a text.
// Nothing without digits or without a usable (https) address.
std::optional<std::string> whatsAppUrl(const std::optional<std::string>& phone,
                                       const std::optional<std::string>& text = std::nullopt);

// "mailto:" with the trimmed address encoded as a path (so "?" cannot start
// header fields), then "?body=" and the text form-encoded when there is one.
std::optional<std::string> mailtoUrl(const std::optional<std::string>& email,
                                     const std::optional<std::string>& text = std::nullopt);

// The channel of an activity type: "call", "sms", "whatsapp" and "email";
// nothing for the others.
std::optional<std::string> channelUrlForActivityType(const std::string& type, const std::string& text,
                                                     const std::optional<std::string>& email,
                                                     const std::optional<std::string>& phone);

}  // namespace hub::crm_leads
