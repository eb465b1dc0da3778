/*
 * Trims text and lowers its case, returning new strings that the caller owns.
 */
#include "core/utils/text.h"

#include <glib.h>

namespace hub {

std::string trim(std::string_view text) {
  constexpr std::string_view ws = " \t\r\n\f\v";
  auto first = text.find_first_not_of(ws);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(ws);
  // For " ab " first is 1 and last is 2, so the length is 2.
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace hub

std::string hub::toLowerCase(std::string_view text) {
  gchar* lower = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  std::string out = lower ? lower : "";
  g_free(lower);
  return out;
}
