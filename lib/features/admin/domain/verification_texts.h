#pragma once
// Texts of the identity verification queue: the document type's label, the
// age of a submission and what the document viewer says of a file.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/intl/date_time.h"

namespace hub::admin {

// "Passport", "Driving License", "National ID"; any other type as sent.
std::string verificationTypeLabel(const std::string& type);

// Whole units, truncated: "3d ago", "2h ago", "59m ago", "Just now" (also
// for a time ahead of `now`); "—" when undated.
std::string submittedAgo(const std::optional<platform::DateTime>& createdAt, const platform::DateTime& now);

// "PDF document (2048 bytes)" when the content type names pdf, else
// "Document (N bytes)".
std::string documentSizeText(const std::string& contentType, std::size_t bytes);

// Whether the viewer shows the bytes as an image.
bool isImageContent(const std::string& contentType);

}  // namespace hub::admin
