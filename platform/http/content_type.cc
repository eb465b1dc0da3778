#include "platform/http/content_type.h"

#include <gio/gio.h>

namespace platform::http {

namespace {

// GIO's guess as a media type; empty when it names none.
std::string guess(const char* fileName, const std::vector<std::uint8_t>& bytes, bool* uncertain) {
  gboolean unsure = FALSE;
  gchar* type = g_content_type_guess(fileName, bytes.data(), bytes.size(), &unsure);
  gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
  std::string out = mime ? mime : "";
  g_free(mime);
  g_free(type);
  if (uncertain) *uncertain = unsure;
  // GIO's answers for "no idea" and for an empty file.
  if (out == kUnknownContentType || out == "application/x-zerosize") out.clear();
  return out;
}

}  // namespace

std::string contentTypeOf(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                          const std::string& fallback) {
  // The bytes first: a name may say otherwise than what the file holds. Text
  // of no known kind is told apart by its name (a ".csv" file).
  bool uncertain = false;
  const std::string held = guess(nullptr, bytes, &uncertain);
  if (!held.empty() && !uncertain && held != "text/plain") return held;
  const std::string named = fileName.empty() ? "" : guess(fileName.c_str(), bytes, nullptr);
  if (!named.empty()) return named;
  return held.empty() ? fallback : held;
}

}  // namespace platform::http
