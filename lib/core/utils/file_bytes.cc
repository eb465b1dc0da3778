/*
 * Loads a whole file through GLib and copies it into a vector, turning a GError into an exception.
 */
#include "core/utils/file_bytes.h"

#include <glib.h>

#include <stdexcept>

namespace hub {

std::vector<std::uint8_t> readFileBytes(const std::string& path) {
  gchar* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
    // Copied before g_error_free, which releases the message along with the error.
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error(text);
  }
  std::vector<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(contents),
                                reinterpret_cast<std::uint8_t*>(contents) + length);
  g_free(contents);
  return out;
}

}  // namespace hub
