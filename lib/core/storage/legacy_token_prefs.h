#pragma once
// The plain preferences where earlier versions kept the session keys, seen
// by TokenStorage only to move those values into the secret store.

#include "core/storage/secret_store.h"

namespace platform::prefs {
class Preferences;
}

namespace hub {

class LegacyTokenPrefs final : public PlainKeyValues {
 public:
  explicit LegacyTokenPrefs(platform::prefs::Preferences& prefs) : prefs_(prefs) {}
  std::optional<std::string> getString(const std::string& key) override;
  void remove(const std::string& key) override;

 private:
  platform::prefs::Preferences& prefs_;
};

}  // namespace hub
