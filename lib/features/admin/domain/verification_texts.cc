/*
 * Stateless helpers that turn a document type, a submission time, a content type and a size into
 * display text. Content types are lowercased before matching, so "Application/PDF" and "IMAGE/PNG"
 * are recognised, while document types must match exactly.
 */
#include "features/admin/domain/verification_texts.h"

#include <algorithm>
#include <cctype>

namespace hub::admin {
namespace {

std::string lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::string verificationTypeLabel(const std::string& type) {
  if (type == "passport") return "Passport";
  if (type == "driving_license") return "Driving License";
  if (type == "national_id") return "National ID";
  return type;
}

std::string submittedAgo(const std::optional<platform::DateTime>& createdAt, const platform::DateTime& now) {
  if (!createdAt) return "—";
  // An age of 7300 seconds is under 86400 but past 3600, so 7300 / 3600 gives "2h ago".
  const std::int64_t seconds = (now.microsecondsSinceEpoch() - createdAt->microsecondsSinceEpoch()) / 1'000'000;
  if (seconds >= 86400) return std::to_string(seconds / 86400) + "d ago";
  if (seconds >= 3600) return std::to_string(seconds / 3600) + "h ago";
  if (seconds < 60) return "Just now";
  return std::to_string(seconds / 60) + "m ago";
}

std::string documentSizeText(const std::string& contentType, std::size_t bytes) {
  const std::string count = std::to_string(bytes) + " bytes)";
  return lower(contentType).find("pdf") != std::string::npos ? "PDF document (" + count : "Document (" + count;
}

bool isImageContent(const std::string& contentType) { return lower(contentType).rfind("image/", 0) == 0; }

}  // namespace hub::admin
