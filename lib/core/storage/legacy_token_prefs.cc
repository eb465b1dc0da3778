#include "core/storage/legacy_token_prefs.h"

#include "platform/prefs/preferences.h"

namespace hub {

std::optional<std::string> LegacyTokenPrefs::getString(const std::string& key) {
  if (auto text = prefs_.getString(key)) return text;
  // Earlier versions stored the day count as a number.
  if (auto number = prefs_.getInt(key)) return std::to_string(*number);
  return std::nullopt;
}

void LegacyTokenPrefs::remove(const std::string& key) { prefs_.remove(key); }

}  // namespace hub
