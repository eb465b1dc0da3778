/*
 * Makes random version 4 UUIDs with GLib and checks texts for that form by position.
 */
#include "platform/crypto/uuid.h"

#include <glib.h>

namespace platform {

std::string uuidV4() {
  gchar* text = g_uuid_string_random();
  std::string out(text);
  g_free(text);
  return out;
}

bool isUuidV4(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!g_ascii_isxdigit(c)) {
      return false;
    }
  }
  // Index 14 is the version digit and 19 the variant; the length check keeps both in range.
  return text[14] == '4' && std::string_view("89abAB").find(text[19]) != std::string_view::npos;
}

}  // namespace platform
